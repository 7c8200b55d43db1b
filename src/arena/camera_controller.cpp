#include "arena/camera_controller.h"

#include <cmath>

#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "engine/trig.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/stage_events_manager.h"
#include "frame/stage_manager.h"

using engine::Vector3;

void CameraController::Awake() {
    if (const GameConfig* config = GameManager::GameConfig()) settings_ = config->cameraSettings;
    camera_ = GetGameObject().GetComponent<engine::Camera>();
    if (!camera_) camera_ = &GetGameObject().AddComponent<engine::Camera>();
    camera_->fieldOfView = settings_.fieldOfView;
}

void CameraController::Start() {
    stageProgressManager_ = GameManager::StageProgressManager();
    if (StageManager* sm = GameManager::StageManager())
        sm->InvokeOnGameplayStartOrImmediatelyIfStarted(*this, [this] { isGameplayStarted_ = true; });
    if (StageEventsManager* events = GameManager::StageEventsManager())
        events->OnVisualShopOpenEvent().AddListener(*this,
                                                    [this](bool isOpen) { isVisualShopOpen_ = isOpen; });
    Follow(true);
}

Vector3 CameraController::DesiredPosition() const {
    StageProgressManager* registry = stageProgressManager_.Get();
    Player* player = registry ? registry->Player() : nullptr;
    if (!player) return GetTransform().Position();
    Vector3 offset;
    if (isVisualShopOpen_ && !isGameplayStarted_) {
        offset = settings_.visualShopOffset;
    } else {
        float t = engine::Mathf::InverseLerp(settings_.minMaxPower.x, settings_.minMaxPower.y,
                                             static_cast<float>(player->CurrentPower()));
        offset = Vector3::Lerp(settings_.offset, settings_.offsetAtMaxPower, t);
    }
    return player->Position() + offset;
}

void CameraController::LateUpdate() {
    Follow(false);
}

void CameraController::Follow(bool snap) {
    StageProgressManager* registry = stageProgressManager_.Get();
    Player* player = registry ? registry->Player() : nullptr;
    if (!player) return;
    Vector3 desired = DesiredPosition();
    Vector3 current = GetTransform().Position();
    if (snap || !placed_) {
        current = desired;
        placed_ = true;
    } else {
        // Frame-rate independent smoothing toward the wanted spot.
        float k = 1.0f - engine::Exp(-settings_.followSharpness * engine::Time::DeltaTime());
        current = Vector3::LerpUnclamped(current, desired, k);
    }
    GetTransform().SetPosition(current);
    Vector3 look = player->Position() + Vector3{0, 1, 0} - current;
    if (look.SqrMagnitude() > 1e-6f) GetTransform().SetRotation(engine::Quaternion::LookRotation(look));
}
