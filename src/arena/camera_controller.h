// The follow camera: looks at the player from above and behind, pulls back as the player's power
// grows, and moves in close while the visual shop is open. Runs in the late step, after the player
// has moved and been clamped to the borders. Its projection is the one bots use to tell whether
// they are on screen.
#pragma once

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "frame/arena_settings.h"

class StageProgressManager;

class CameraController : public engine::Behaviour {
public:
    using CameraSettings = ::CameraSettings;

    bool IsVisualShopOpen() const { return isVisualShopOpen_; }
    // Where the camera wants to be for the player's current position and power.
    engine::Vector3 DesiredPosition() const;
    const CameraSettings& Settings() const { return settings_; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Follow(bool snap);

    CameraSettings settings_;
    engine::Ref<StageProgressManager> stageProgressManager_;
    engine::Camera* camera_ = nullptr;  // same object
    bool isVisualShopOpen_ = false;
    bool isGameplayStarted_ = false;
    bool placed_ = false;
};
