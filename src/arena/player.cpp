#include "arena/player.h"

#include "arena/level.h"
#include "arena/stage_progress_manager.h"
#include "crowd/characters_inside_controller.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "persistence/player_account.h"

namespace {
constexpr float kDeadZone = 0.1f;
}

void Player::Awake() {
    CharacterBase::Awake();
    playerAccount_ = GameManager::PlayerAccount();
    SetCharacterName("YOU");
    stageManager_ = GameManager::StageManager();
    if (StageManager* sm = stageManager_.Get())
        sm->OnLevelEndEvent.AddListener(*this, [this](bool isVictory) { OnLevelEnd(isVictory); });
    if (StageProgressManager* registry = stageProgressManager_.Get()) registry->SetPlayer(this);
    AddAdditionalPower(1);
}

void Player::Start() {
    CharacterBase::Start();
    UpdateColor();
    UpdateSkin();
    StartTask(ProcessIdle(false));
}

void Player::OnGameplayStart() {
    UpdateVisualThings();
}

void Player::UpdateVisualThings() {
    UpdateColor();
    UpdateSkin();
}

void Player::UpdateColor() {
    if (!playerAccount_) return;
    ChangeCharactersColor(playerAccount_->CurrentPlayerColor().Value());
}

void Player::UpdateSkin() {
    if (!playerAccount_) return;
    PreviewSkin(playerAccount_->CurrentPlayerSkin().Value());
}

void Player::PreviewSkin(SkinName skinName) {
    if (!charactersInsideContainersData || !charactersInsideController_) return;
    CharactersInsideContainerRef container = charactersInsideContainersData->GetTargetContainer(skinName);
    if (container) charactersInsideController_->ChangeCharactersInsideSkin(container);
}

void Player::ChangeCharactersColor(ColorSchemeName colorSchemeName) {
    if (playerAccount_) playerAccount_->CurrentPlayerColor().SetValue(colorSchemeName);
    CharacterBase::ChangeCharactersColor(colorSchemeName);
}

void Player::ChangeCharactersSkin(SkinName skinName) {
    if (playerAccount_) playerAccount_->CurrentPlayerSkin().SetValue(skinName);
    UpdateSkin();
}

engine::Event<CrowdOwner*>* Player::OnKilledEnemyEvent() const {
    return charactersInsideController_ ? &charactersInsideController_->OnKilledOtherGroupEvent() : nullptr;
}

void Player::DestroyThis() {
    CharacterBase::DestroyThis();
    if (StageManager* sm = stageManager_.Get()) sm->FailGame();
}

void Player::OnLevelEnd(bool /*isVictory*/) {
    StopAllTasks();
}

engine::Vector2 Player::JoystickDirection() const {
    StageProgressManager* registry = stageProgressManager_.Get();
    return registry ? registry->JoystickDirection() : engine::Vector2{};
}

engine::Task Player::ProcessIdle(bool handedBack) {
    // Handed back by the moving task: the earliest next look is the next frame, so a direction of
    // exactly 0.1 swaps the two tasks once per frame instead of forever within one.
    if (handedBack) co_await engine::NextFrame();
    co_await engine::WaitWhile([this] { return JoystickDirection().Magnitude() < kDeadZone; });
    StartTask(ProcessMoving());
}

engine::Task Player::ProcessMoving() {
    for (;;) {
        engine::Vector2 j = JoystickDirection();
        if (!(j.Magnitude() > kDeadZone)) {
            StartTask(ProcessIdle(true));
            co_return;
        }
        // Multiplied left to right, factor by factor, so a recorded input replays to the same bits.
        engine::Vector3 step =
            engine::Vector3{j.x, 0, j.y} * movementSpeed * movementSpeedMult_ * engine::Time::DeltaTime();
        GetTransform().SetPosition(GetTransform().Position() + step);
        co_await engine::NextFrame();
    }
}

void Player::LateUpdate() {
    ClampToBorders();
}

void Player::ClampToBorders() {
    if (!level_) {
        // The level may register after the player was built; pick it up then.
        if (StageProgressManager* registry = stageProgressManager_.Get()) level_ = registry->Level();
        if (!level_) return;
    }
    engine::Vector2 lr = level_->LeftRightBorderLimits();
    engine::Vector2 fb = level_->ForwardBackwardBorderLimits();
    engine::Vector3 p = GetTransform().Position();
    engine::Vector3 c = p;
    if (c.x < lr.x)
        c.x = lr.x;
    else if (c.x > lr.y)
        c.x = lr.y;
    if (c.z < fb.x)
        c.z = fb.x;
    else if (c.z > fb.y)
        c.z = fb.y;
    if (!(c == p)) GetTransform().SetPosition(c);
}
