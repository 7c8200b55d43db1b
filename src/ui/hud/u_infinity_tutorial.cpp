/*
 * Removes the touch hint at the first tap-down event, and moves its hand around a closed
 * figure-eight by advancing a looping phase each frame.
 */
#include "ui/hud/u_infinity_tutorial.h"

#include <cmath>

#include "engine/trig.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_events_manager.h"

void UInfinityTutorial::Start() {
    if (StageEventsManager* events = GameManager::StageEventsManager())
        events->OnTapDownEvent.AddListener(*this,
                                           [this] { GetGameObject().GetWorld().Destroy(GetGameObject()); });
}

void HintHandMotion::Awake() {
    rect_ = GetGameObject().GetComponent<engine::RectTransform>();
    // Places the hand on the curve at once instead of leaving it at its authored position until
    // the first update.
    Update();
}

void HintHandMotion::Update() {
    // A zero period would divide by zero below, so a period of zero or less leaves the hand still.
    if (!rect_ || period <= 0) return;
    constexpr float kTwoPi = 6.2831853f;
    phase_ = std::fmod(phase_ + engine::Time::UnscaledDeltaTime() / period, 1.0f);
    // At phase 0 the curve gives (0.9, 0), which is 234 units right of centre with the default
    // half width; at phase 0.25 the cosine is about 0 and the fingertip crosses the middle.
    const float t = phase_ * kTwoPi, s = engine::Sin(t), k = 1 + s * s;
    // The curve of the drawn track (icons_shop.cpp), 0.9 of the rect's half size.
    const engine::Vector2 p{0.9f * engine::Cos(t) / k, 0.9f * s * engine::Cos(t) / k};
    rect_->anchoredPosition = {center.x + halfSize.x * p.x - tipOffset.x,
                               center.y + halfSize.y * p.y - tipOffset.y};
}
