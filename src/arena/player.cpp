/*
 * Steers the player's crowd and dresses it from the account. Awake registers with the stage and
 * the registry, Start applies the looks and begins the idle task, and from then on ProcessIdle and
 * ProcessMoving start each other as the joystick direction crosses the dead zone. LateUpdate then
 * pulls the position back inside the level's borders. The stored colour and skin are the source
 * for UpdateColor and UpdateSkin, so a preview lasts until one of them runs again.
 */
#include "arena/player.h"

#include "arena/level.h"
#include "arena/stage_progress_manager.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/crowd_config.h"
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
    // SetPlayer subscribes to the crowd's events at once and skips a crowd that does not exist
    // yet, so this has to follow the base class's Awake.
    if (StageProgressManager* registry = stageProgressManager_.Get()) registry->SetPlayer(this);
    AddAdditionalPower(1);
}

void Player::Start() {
    CharacterBase::Start();
    UpdateColor();
    UpdateSkin();
    // False lets the first idle task look at the joystick without waiting a frame.
    StartTask(ProcessIdle(false));
}

void Player::OnGameplayStart() {
    UpdateVisualThings();
}

void Player::UpdateVisualThings() {
    UpdateColor();
    UpdateSkin();
}

// A stored colour or skin this data does not know (a newer version's save, an edited file) plays as
// the default, said once a session; the stored value stays until the player picks another.
void Player::UpdateColor() {
    if (!playerAccount_) return;
    const ColorSchemeName stored = playerAccount_->CurrentPlayerColor().Value();
    const CharacterColorSchemeContainer* schemes = CrowdColorSchemes();
    // Without a scheme table nothing can be checked, so the stored colour is taken as it is.
    if (!schemes || schemes->GetColorScheme(stored)) {
        ChangeCharactersColor(stored);
        return;
    }
    const ColorSchemeName fallback = PlayerAccount::kDefaultPlayerColor;
    playerAccount_->WarnOnce("the stored player colour " + NameForLog(stored) + " is unknown; playing as " +
                             ToString(fallback) + " and keeping the stored value");
    // The qualified call bypasses this class's override, which would write the fallback into the
    // account and lose the stored value.
    CharacterBase::ChangeCharactersColor(fallback);
}

void Player::UpdateSkin() {
    if (!playerAccount_) return;
    const SkinName stored = playerAccount_->CurrentPlayerSkin().Value();
    if (!charactersInsideContainersData || charactersInsideContainersData->Has(stored)) {
        PreviewSkin(stored);
        return;
    }
    // The fallback is the default skin or, when the data lacks that too, the first container's
    // skin.
    SkinName fallback = PlayerAccount::kDefaultPlayerSkin;
    const auto& skins = charactersInsideContainersData->charactersInsideContainers;
    if (!charactersInsideContainersData->Has(fallback) && !skins.empty() && skins[0])
        fallback = skins[0]->SkinName();
    playerAccount_->WarnOnce("the stored player skin " + NameForLog(stored) + " is unknown; playing as " +
                             NameForLog(fallback) + " and keeping the stored value");
    PreviewSkin(fallback);
}

void Player::PreviewSkin(SkinName skinName) {
    if (!charactersInsideContainersData || !charactersInsideController_) return;
    CharactersInsideContainerRef container = charactersInsideContainersData->GetTargetContainer(skinName);
    // A name that yields no container leaves the crowd in the skin it has.
    if (container) charactersInsideController_->ChangeCharactersInsideSkin(container);
}

void Player::ChangeCharactersColor(ColorSchemeName colorSchemeName) {
    if (playerAccount_) playerAccount_->CurrentPlayerColor().SetValue(colorSchemeName);
    CharacterBase::ChangeCharactersColor(colorSchemeName);
}

void Player::ChangeCharactersSkin(SkinName skinName) {
    if (playerAccount_) playerAccount_->CurrentPlayerSkin().SetValue(skinName);
    // Reads the value back from the account, so an unknown skin goes through the same fallback as
    // at the start. Without an account this call changes nothing.
    UpdateSkin();
}

engine::Event<CrowdOwner*>* Player::OnKilledEnemyEvent() const {
    // The event belongs to the crowd's controller, so the pointer is null without one and must not
    // outlive it.
    return charactersInsideController_ ? &charactersInsideController_->OnKilledOtherGroupEvent() : nullptr;
}

void Player::DestroyThis() {
    CharacterBase::DestroyThis();
    if (StageManager* sm = stageManager_.Get()) sm->FailGame();
}

void Player::OnLevelEnd(bool /*isVictory*/) {
    // Ends whichever movement task is running, so a stick still held no longer moves the crowd
    // after the result. The border clamp is not a task and carries on.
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
        // Written as a negated comparison so that a NaN length also ends the movement.
        if (!(j.Magnitude() > kDeadZone)) {
            StartTask(ProcessIdle(true));
            co_return;
        }
        // Multiplied left to right, factor by factor, so a recorded input replays to the same bits.
        engine::Vector3 step =
            engine::Vector3{j.x, 0, j.y} * movementSpeed * movementSpeedMult_ * engine::Time::DeltaTime();
        // The stick's y drives world z. At full deflection, speed 6, multiplier 1 and a frame of
        // 1/60 second, the step is 0.1 units. Borders are ignored here and enforced in LateUpdate.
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
    // Works on a copy so the result can be compared with the original. With x limits of (-10, 10),
    // an x of 10.3 becomes 10; the height is never changed.
    engine::Vector3 c = p;
    if (c.x < lr.x)
        c.x = lr.x;
    else if (c.x > lr.y)
        c.x = lr.y;
    if (c.z < fb.x)
        c.z = fb.x;
    else if (c.z > fb.y)
        c.z = fb.y;
    // Writes the transform only when a limit was crossed.
    if (!(c == p)) GetTransform().SetPosition(c);
}
