// Shows the player's wipe-out as it happens (the arena dims and a banner says it): "ELIMINATED BY <name>"
// when a bot's crowd took the last of the player's, else the plain wording, from the lost level's end until
// the results cover the HUD. The kill is reported after the level has already ended (the player's end runs
// inside the blow), so the banner waits one frame before choosing its words.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine
class Enemy;

class UEliminatedBanner : public engine::Behaviour {
public:
    // Authored.
    engine::Ref<engine::GameObject> root;  // hidden until the wipe-out
    engine::Ref<engine::Label> text;
    engine::Ref<engine::Image> fade;  // a full-screen dimming, clear until the wipe-out
    static constexpr float kFadeAlpha = 0.45f, kFadeSeconds = 0.5f;
    std::string byCrowd;  // text keys; "{name}" becomes the bot's name
    std::string alone;

    const std::string& Killer() const { return killer_; }

protected:
    void Start() override;

private:
    void Watch(Enemy& enemy);
    engine::Task Show();
    engine::Task Fade();
    std::string killer_;
};
