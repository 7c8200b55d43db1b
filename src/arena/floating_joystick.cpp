/*
 * Each frame turns a touch drag and the keys into one rounded direction and hands it to the
 * registry. PointerDirection keeps the drag's origin between frames, KeyDirection holds no state,
 * and Update adds the two, encodes the sum and decodes it again, so the published and drawn
 * direction is the rounded one. Update reads the pointer first because that call settles
 * dragging_, which its later steps publish and draw.
 */
#include "arena/floating_joystick.h"

#include <algorithm>
#include <cmath>

#include "arena/joystick_code.h"
#include "arena/stage_progress_manager.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

using engine::Vector2;

namespace {
Vector2 CapLength(Vector2 v) {
    // A NaN or infinite component would survive the division, so it becomes rest. {3, 4} has
    // length 5 and becomes {0.6, 0.8}; {0.3, 0.4} passes unchanged.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
    float m = v.Magnitude();
    return m > 1.0f ? v / m : v;
}
}  // namespace

const uint16_t* FloatingJoystick::replayedCode_ = nullptr;

float FloatingJoystick::RadiusPixels(int screenWidth, int screenHeight) {
    // A 1080 by 1920 screen gives 0.12 * 1080 = 129.6 pixels. The floor of 1 keeps
    // PointerDirection from dividing by zero on a screen without size.
    return std::max(1.0f, kRadiusShare * static_cast<float>(std::min(screenWidth, screenHeight)));
}

void FloatingJoystick::Start() {
    stageProgressManager_ = GameManager::StageProgressManager();
    ShowVisuals(false);
}

Vector2 FloatingJoystick::KeyDirection() const {
    const engine::Input& in = GetWorld().GetInput();
    float x = 0, y = 0;
    // Opposite keys cancel out, and a diagonal is scaled to about 0.707 per axis so it is no
    // faster than a straight line.
    if (in.GetKey(engine::Key::Left) || in.GetKey(engine::Key::A)) x -= 1;
    if (in.GetKey(engine::Key::Right) || in.GetKey(engine::Key::D)) x += 1;
    if (in.GetKey(engine::Key::Up) || in.GetKey(engine::Key::W)) y += 1;
    if (in.GetKey(engine::Key::Down) || in.GetKey(engine::Key::S)) y -= 1;
    Vector2 v{x, y};
    float m = v.Magnitude();
    return m > 0 ? v / m : v;
}

Vector2 FloatingJoystick::PointerDirection() {
    const engine::Input& in = GetWorld().GetInput();
    StageManager* sm = GameManager::StageManager();
    const bool started = !sm || sm->IsGameplayStarted();
    if (!started || !in.PointerHeld()) {
        dragging_ = false;
        return {};
    }
    // A touch held since before the start is picked up where it is now.
    if (in.PointerWentDown() || !dragging_) {
        origin_ = in.PointerPosition();
        dragging_ = true;
    }
    const float radius = RadiusPixels(GetWorld().ScreenWidth(), GetWorld().ScreenHeight());
    return CapLength((in.PointerPosition() - origin_) / radius);
}

void FloatingJoystick::Update() {
    const Vector2 pointer = PointerDirection();
    // The sum is capped again because a full drag plus a key can reach length 2. The pointer is
    // still read during a replay, so dragging_ keeps following the real touch.
    code_ = replayedCode_ ? *replayedCode_ : joystick_code::Encode(CapLength(pointer + KeyDirection()));
    direction_ = joystick_code::Decode(code_);
    if (StageProgressManager* registry = stageProgressManager_.Get()) {
        registry->SetJoystickDirection(direction_);
        registry->SetJoystickDragging(dragging_);
    }
    ShowVisuals(dragging_);
    if (dragging_ && GetWorld().IsDrawn()) {  // the stick's images take no taps: only seen
        const float radius = RadiusPixels(GetWorld().ScreenWidth(), GetWorld().ScreenHeight());
        if (baseRect) baseRect->SetScreenPosition(origin_);
        if (knobRect) knobRect->SetScreenPosition(origin_ + direction_ * radius);  // what the crowd gets
    }
}

void FloatingJoystick::ShowVisuals(bool show) {
    for (engine::RectTransform* r : {baseRect, knobRect})
        if (r && r->GetGameObject().ActiveSelf() != show) r->GetGameObject().SetActive(show);
}
