// The kill counter of the match HUD: the player's kill count, a pop-up at each kill and an
// announcer that slides in from the left reading "<name> destroyed!". Both animations are built
// once and replayed from their start at every kill, so a quick second kill starts them over.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/tween.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine
class CharacterBase;
class StageProgressManager;

class UKillCounter : public engine::Behaviour {
public:
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kNiceHoldSeconds = 0.6f;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kKilledTextHoldSeconds = 1.2f;
    static constexpr float kAnnouncerShownX = 150;

    // Authored.
    engine::Ref<engine::Label> text;                            // the kill count
    std::string prefix;                                         // before the count (the skull icon)
    engine::Ref<engine::Transform> niceTransform;               // the pop-up shown at each kill
    engine::Ref<engine::Label> killedText;                      // the killed crowd's name
    engine::Ref<engine::RectTransform> killedAnnouncerTransform;  // the sliding announcer

    void OnKilledEnemy(CharacterBase* character);
    static std::string KilledText(const std::string& name);

    const engine::Tween& NiceSequence() const { return niceSequence_; }
    const engine::Tween& KilledTextSequence() const { return killedTextSequence_; }

protected:
    void Start() override;

private:
    void UpdateCountText();
    void InitNiceSequence();
    void InitKilledTextSequence();

    engine::Ref<StageProgressManager> stageProgressManager_;  // set on the first frame
    engine::Tween niceSequence_;
    engine::Tween killedTextSequence_;
};
