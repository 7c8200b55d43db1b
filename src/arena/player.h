// The character the human steers: its crowd follows the joystick direction held by the registry,
// wears the colour and skin stored in the account (the defaults when this data lacks them, the save
// keeping its value), is named "YOU", and its end loses the level.
//
// Movement alternates two tasks (idle while |J| < 0.1, moving while |J| > 0.1); the border clamp runs
// in the late step, after every per-frame step, task and tween of the frame, so nothing can push the
// player out of the level's rectangle.
#pragma once

#include <memory>

#include "arena/character_base.h"
#include "crowd/characters_inside_container.h"
#include "crowd/skin_name.h"
#include "engine/event.h"

class PlayerAccount;
class StageManager;

class Player final : public CharacterBase {
public:
    float movementSpeed = 6;  // units per second at a full deflection
    std::shared_ptr<const CharactersInsideContainersData> charactersInsideContainersData;

    float MovementSpeedMult() const { return movementSpeedMult_; }
    void SetMovementSpeedMult(float newSpeedMult) { movementSpeedMult_ = newSpeedMult; }

    // Re-applies the stored colour and skin, undoing any preview.
    void UpdateVisualThings();
    // Stores the colour in the account, then applies it.
    void ChangeCharactersColor(ColorSchemeName colorSchemeName) override;
    // Stores the skin in the account, then applies the stored skin.
    void ChangeCharactersSkin(SkinName skinName);
    // Applies a skin without storing it (the visual shop's preview).
    void PreviewSkin(SkinName skinName);
    // The visual shop's previews: applied to the crowd, never stored.
    void TemporaryChangeColor(ColorSchemeName colorSchemeName) {
        CharacterBase::ChangeCharactersColor(colorSchemeName);
    }
    void TemporaryChangeSkin(SkinName skinName) { PreviewSkin(skinName); }

    // The crowd's kill event: raised when the player's crowd destroyed another crowd.
    engine::Event<CrowdOwner*>* OnKilledEnemyEvent() const;

    void DestroyThis() override;
    bool IsPlayersCrowd() const override { return true; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnGameplayStart() override;
    bool IsLevelWinner(bool isVictory) const override { return isVictory; }

private:
    void UpdateColor();
    void UpdateSkin();
    void OnLevelEnd(bool isVictory);
    engine::Task ProcessIdle(bool handedBack);
    engine::Task ProcessMoving();
    engine::Vector2 JoystickDirection() const;
    void ClampToBorders();

    PlayerAccount* playerAccount_ = nullptr;  // lives for the whole game
    engine::Ref<StageManager> stageManager_;
    float movementSpeedMult_ = 1;
};
