// The rating tab of a normal stage: the player's place, the rating gained, the results leaderboard
// and the rating counting up over one second after half a second. Next (or the end of the count)
// sets the rating to the target fixed when the tab opened, so the gain is awarded exactly once.
#pragma once

#include <functional>

#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace engine {
class Label;
}
class PlayerAccount;
class UResultLeaderboard;

class UResultRating : public engine::Behaviour {
public:
    static constexpr float kWaitSeconds = 0.5f;

    PlayerAccount* playerAccount = nullptr;  // taken from GameManager at creation
    std::function<void()> onNextButtonClick;
    // Authored.
    engine::Ref<UResultLeaderboard> resultLeaderboard;
    engine::Ref<engine::Label> addedRatingText;
    engine::Ref<engine::Label> playerPlaceText;

    int targetRating = 0;

    void Activate(std::function<void()> onNext, int addedRating);
    void OnButtonNextClick();
    void UpdatePlaceText(int place);

protected:
    void Awake() override;

private:
    engine::Task ProcessRating();
};
