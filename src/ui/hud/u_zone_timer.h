// Counts down to the battle zone's next shrink ("ZONE SHRINKS IN 0:12", "ZONE SHRINKING!" while it
// moves). A shrink that is near makes the timer pulse and turn red, in unscaled time so the pulse
// keeps its pace whatever the time scale; as the pulse begins, a warning sound plays (once per
// shrink). Hidden before gameplay, after the last shrink and in sections without a danger zone.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "frame/ui_settings.h"

class BattleCircle;

class UZoneTimer : public engine::Behaviour {
public:
    using ZoneComingAnimationSettings = ::ZoneComingAnimationSettings;

    engine::Ref<engine::GameObject> rootObj;  // the visible part
    engine::Ref<engine::Label> timerText;
    engine::Ref<engine::Transform> pulseTransform;            // scaled by the pulse
    ZoneComingAnimationSettings zoneComingAnimationSettings;  // taken from GameConfig at creation

    static constexpr engine::Color kCalmColor{1, 1, 1, 1};
    static constexpr engine::Color kWarningColor{1, 0.32f, 0.28f, 1};

    // The shown text; whole seconds are rounded up, so "0:00" never shows while waiting.
    static std::string TimerText(float secondsToShrink, bool shrinking);
    bool IsWarning() const { return warning_; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void SetShown(bool shown);
    ::BattleCircle* Circle();

    engine::Ref<::BattleCircle> circle_;
    bool warning_ = false;
    int shownSeconds_ = -2;
    int warnedStage_ = -1;  // the last shrink the warning sound was played for
    double pulseStartedAt_ = 0;
};
