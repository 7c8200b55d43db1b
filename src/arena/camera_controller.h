// The follow camera: looks down at the player's crowd from above and behind. It pulls back as the
// crowd's power grows, looks a little ahead along the crowd's motion, frames both crowds of a
// fight, and keeps the view on the arena: the sides across the middle of the screen and the near
// edge show no ground past the walls' margin (the far edge shows the horizon), unless that would
// push the player's crowd out towards the screen's edge. It moves in close while the visual shop is open.
//
// The look-at point and the offset from it each follow their targets on a critically damped
// spring, solved exactly for each step, so the camera settles the same way at any frame rate and
// never overshoots a still target. Runs in the late step, after the player has moved and been
// clamped to the borders. Its projection is the one bots use to tell whether they are on screen.
#pragma once

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "frame/arena_settings.h"

class StageProgressManager;
class Player;

class CameraController : public engine::Behaviour {
public:
    using CameraSettings = ::CameraSettings;

    // The ground the view covers, relative to the point looked at, for a camera at `offset` from
    // it: x and z extents of the screen corners' rays on the ground (a corner above the horizon
    // reaches kFarAway), and the x extent across the screen's middle row.
    struct GroundRect {
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        float midMinX = 0, midMaxX = 0;
    };
    static constexpr float kFarAway = 1e4f;
    static GroundRect Footprint(engine::Vector3 offset, float fieldOfView, float aspect);

    bool IsVisualShopOpen() const { return isVisualShopOpen_; }
    // Where the camera wants to be for the player's current position, motion, power and fight.
    engine::Vector3 DesiredPosition() const;
    // The ground point the camera looks at now (smoothed).
    engine::Vector3 Focus() const { return focus_; }
    const CameraSettings& Settings() const { return settings_; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    struct Framing {
        engine::Vector3 focus, offset;
    };
    Framing Desired(const Player& player) const;
    void FrameFight(const Player& player, Framing& f) const;
    void KeepOnArena(Framing& f) const;
    void Follow(bool snap);

    CameraSettings settings_;
    engine::Ref<StageProgressManager> stageProgressManager_;
    engine::Camera* camera_ = nullptr;  // same object
    bool isVisualShopOpen_ = false;
    bool isGameplayStarted_ = false;
    bool placed_ = false;
    engine::Vector3 focus_{}, offset_{};
    engine::Vector3 focusVelocity_{}, offsetVelocity_{};
    engine::Vector3 lastPlayerPosition_{}, playerVelocity_{};
};
