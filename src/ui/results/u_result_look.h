// The results screens' look for the way the match ended: a lost match gets its own titles and
// colours and loses the trophy and the sticker, so a place after a wipe-out never reads as a win.
// Only colours and texts change: every behaviour on the screens runs as it would.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

struct ResultLostLook {
    std::string ratingTitle;       // text key, over the rating tab
    std::string performanceTitle;  // text key, over the performance tabs
    engine::Color titleColor{1, 1, 1, 1};
    engine::Color backdrop{0, 0, 0, 1};
};

class UResultLook : public engine::Behaviour {
public:
    // Authored.
    ResultLostLook lost;
    std::vector<engine::Ref<engine::Label>> ratingTitles;
    std::vector<engine::Ref<engine::Label>> performanceTitles;
    std::vector<engine::Ref<engine::Image>> backdrops;
    std::vector<engine::Ref<engine::Image>> winOnly;  // the trophy and the stickers

    bool IsLost() const { return lost_; }
    void Apply(bool isVictory);

protected:
    void Awake() override;

private:
    bool lost_ = false;
};
