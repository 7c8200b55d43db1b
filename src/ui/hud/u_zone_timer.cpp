#include "ui/hud/u_zone_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "arena/battle_circle.h"
#include "arena/stage_progress_manager.h"
#include "engine/trig.h"
#include "engine/accessibility.h"
#include "engine/text_table.h"
#include "engine/world.h"
#include "frame/audio_player.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

std::string UZoneTimer::TimerText(float secondsToShrink, bool shrinking) {
    if (shrinking) return engine::Tr("hud.zone_shrinking");
    // Clamped before the cast: a huge or broken delay must not overflow the int.
    const float clamped =
        std::isfinite(secondsToShrink) ? std::clamp(secondsToShrink, 0.0f, 359999.0f) : 0.0f;
    const int whole = static_cast<int>(std::ceil(clamped));
    char time[24];
    std::snprintf(time, sizeof time, "%d:%02d", whole / 60, whole % 60);
    return engine::Tr("hud.zone_shrinks_in", {{"time", time}});
}

void UZoneTimer::Awake() {
    if (const GameConfig* config = GameManager::GameConfig())
        zoneComingAnimationSettings = config->zoneComingAnimationSettings;
    SetShown(false);
}

::BattleCircle* UZoneTimer::Circle() {
    // The circle registers itself with the level; the HUD may be built before or after it.
    if (!circle_)
        if (StageProgressManager* registry = GameManager::StageProgressManager())
            circle_ = registry->BattleCircle();
    return circle_.Get();
}

void UZoneTimer::SetShown(bool shown) {
    engine::GameObject* root = rootObj.Get();
    if (root && root->ActiveSelf() != shown) root->SetActive(shown);
}

void UZoneTimer::LateUpdate() {
    const ::BattleCircle* circle = Circle();
    const bool shrinking = circle && circle->IsShrinking();
    const float seconds = circle ? circle->SecondsToNextShrink() : 0.0f;
    const bool shown = circle && circle->IsEnabled() && !circle->IsFinished() && (shrinking || seconds > 0);
    SetShown(shown);
    if (!shown) {
        warning_ = false;
        return;
    }
    const ZoneComingAnimationSettings& s = zoneComingAnimationSettings;
    const bool warning = shrinking || seconds <= s.warningSeconds;
    const double now = GetWorld().Time().unscaledTime;
    if (warning && !warning_) pulseStartedAt_ = now;
    warning_ = warning;
    // Keyed by the shrink, not by the pulse's start: when shrinks follow closely the pulse never
    // stops between them, yet each is announced.
    if (warning && circle->CurrentStageIndex() != warnedStage_) {
        const StageManager* stage = GameManager::StageManager();
        if (!(stage && stage->isLevelEnded())) {
            warnedStage_ = circle->CurrentStageIndex();
            if (AudioPlayer* audio = GameManager::AudioPlayer()) audio->PlayEvent(SoundEvent::ZoneComing);
        }
    }
    if (engine::Label* label = timerText.Get()) {
        // The text changes once a second: format it only then.
        const int shown = shrinking ? -1 : static_cast<int>(std::ceil(std::min(seconds, 359999.0f)));
        if (shown != shownSeconds_ || label->text.empty()) {
            label->text = TimerText(seconds, shrinking);
            shownSeconds_ = shown;
        }
        label->color = warning ? kWarningColor : kCalmColor;
    }
    float scale = 1;
    if (warning && s.pulseDuration > 0 && !engine::Accessibility().reducedMotion) {
        // One swell to pulseScale and back per pulseDuration.
        const double phase =
            std::fmod(now - pulseStartedAt_, static_cast<double>(s.pulseDuration)) / s.pulseDuration;
        const float wave =
            0.5f - 0.5f * engine::Cos(static_cast<float>(phase) * 2 * std::numbers::pi_v<float>);
        scale = 1 + (s.pulseScale - 1) * wave;
    }
    if (engine::Transform* t = pulseTransform.Get()) t->SetLocalScale({scale, scale, 1});
}
