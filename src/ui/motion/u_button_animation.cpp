/*
 * Runs a button through appearance, idle pulse and click, with each stage started by the one
 * before it or by a tap. Enabling the object grows it from zero, the end of that tween unlocks
 * clicks and starts the pulse, and a click replaces the pulse with a squash whose completion
 * raises the event. The stages animate the same transform, so a new one first kills what is
 * running there.
 */
#include "ui/motion/u_button_animation.h"

#include "engine/accessibility.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"

void UButtonAnimation::Awake() {
    Init();
    // Must be read before OnEnable sets the scale to zero, since the appearance grows towards a
    // multiple of it.
    startScale_ = GetTransform().LocalScale();
}

void UButtonAnimation::Init() {
    if (const GameConfig* config = GameManager::GameConfig())
        buttonAnimSettings = config->resultButtonAnimationSettings;
    buttonTransform_ = GetGameObject().GetComponent<engine::RectTransform>();
}

// Each enable replays the appearance and locks clicks again until it completes.
void UButtonAnimation::OnEnable() {
    isInitialized_ = false;
    engine::Transform& t = GetTransform();
    engine::TweenManager& tweens = engine::Tweens();
    tweens.Kill(t);
    t.SetLocalScale({0, 0, 0});
    tweens
        .Scale(t, startScale_ * buttonAnimSettings.maxAppearanceScaleMult,
               buttonAnimSettings.appearenceDuration * engine::MotionScale())
        .SetUnscaled()
        .OnComplete([this] { EnableButtonPunching(); });
}

void UButtonAnimation::EnableButtonPunching() {
    isInitialized_ = true;
    if (engine::Accessibility().reducedMotion) return;  // no endless punching
    const ButtonAnimationSettings& s = buttonAnimSettings;
    engine::TweenManager& tweens = engine::Tweens();
    engine::Tween pulse = tweens.Sequence();
    pulse
        .Append(tweens.PunchScale(GetTransform(), s.punchScaleOffset, s.punchDuration, s.punchVibrato,
                                  s.punchElasticity))
        .AppendInterval(s.punchInterval)
        .SetLoops(-1)
        .SetUnscaled();
}

void UButtonAnimation::OnButtonClick() {
    if (!isInitialized_) return;
    engine::Transform& t = GetTransform();
    engine::TweenManager& tweens = engine::Tweens();
    tweens.Kill(t);
    // Taken after the kill, so the squash starts from wherever the pulse left the scale, not from
    // startScale_.
    const engine::Vector3 scale = t.LocalScale();
    const engine::Vector2 mult = buttonAnimSettings.clickScaleMult;
    tweens
        .Scale(t, {scale.x * mult.x, scale.y * mult.y, scale.z},
               buttonAnimSettings.clickDuration * engine::MotionScale())
        .SetUnscaled()
        .OnComplete([this] { OnButtonClickEvent.Invoke(); });
}
