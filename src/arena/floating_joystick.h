// The on-screen joystick: touch anywhere and drag; the offset from the touch point, divided by the
// stick's radius and capped at length 1, is the direction. Arrow keys and WASD feed the same stick
// (full deflection). Every frame the direction is written to the registry, which the player reads.
//
// The direction the crowd gets is rounded to a joystick_code, so every host and a replay feed it the
// same values; while a replay plays, its recorded code replaces the touch and the keys.
//
// Touches count only once gameplay has started, so taps on the pre-game screens (shop, tap to start)
// do not move the crowd; keys always count.
#pragma once

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/math.h"

class StageProgressManager;
namespace engine {
class RectTransform;
}

class FloatingJoystick : public engine::Behaviour {
public:
    // Stick radius as a share of the screen's shorter side.
    static constexpr float kRadiusShare = 0.12f;
    static float RadiusPixels(int screenWidth, int screenHeight);

    // Optional visuals: the base ring at the touch point and the knob at the capped offset.
    engine::RectTransform* baseRect = nullptr;
    engine::RectTransform* knobRect = nullptr;

    engine::Vector2 Direction() const { return direction_; }
    uint16_t Code() const { return code_; }
    // A replay's code for the coming frames (null: the touch and the keys as usual). Not owned.
    static void SetReplayedCode(const uint16_t* code) { replayedCode_ = code; }
    bool IsDragging() const { return dragging_; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector2 PointerDirection();
    engine::Vector2 KeyDirection() const;
    void ShowVisuals(bool show);

    engine::Ref<StageProgressManager> stageProgressManager_;
    engine::Vector2 origin_{};
    engine::Vector2 direction_{};
    uint16_t code_ = 0;
    static const uint16_t* replayedCode_;
    bool dragging_ = false;
};
