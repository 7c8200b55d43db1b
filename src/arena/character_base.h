// The common base of every crowd leader, the player and the bots: binds the character to the crowd
// controller on the same object, names and colours it, hooks it into the start of gameplay and
// makes it lose members outside the battle zone.
//
// Creation order: the registry exists and the level has registered itself before a character is
// created (the main scene builds the stage objects and the level first).
#pragma once

#include <cstdint>
#include <string>

#include "arena/character_inside_zone_checker.h"
#include "crowd/crowd_owner.h"
#include "engine/behaviour.h"
#include "engine/event.h"

class CharactersInsideController;
class StageProgressManager;
class Level;

class CharacterBase : public engine::Behaviour, public CrowdOwner {
public:
    engine::Vector3 Position() const;
    ::CharactersInsideController* CharactersInsideController() const { return charactersInsideController_; }
    ColorSchemeName BaseColorSchemeName() const override { return baseColorSchemeName_; }
    const ::CharacterColorScheme* CharacterColorScheme() const override;
    bool IsDead() const;
    // Crowd health plus additionalPower, saturated to the int32 range.
    int32_t CurrentPower() const override;
    const std::string& CharacterName() const { return characterName_; }
    int32_t AdditionalPower() const { return additionalPower_; }

    engine::Event<>& OnCharacterEnteredOutsideZoneEvent() { return onEnteredOutsideZone_; }
    engine::Event<>& OnCharacterOutsideZoneEvent() { return onOutsideZone_; }
    engine::Event<>& OnCharacterExitedOutsideZoneEvent() { return onExitedOutsideZone_; }
    const CharacterInsideZoneChecker& ZoneChecker() const { return characterInsideZoneChecker_; }

    virtual void ChangeCharactersColor(ColorSchemeName colorSchemeName);
    // The crowd was destroyed: the object goes at the end of this frame.
    void DestroyThis() override;

protected:
    void Awake() override;
    void Start() override;
    virtual void OnGameplayStart() {}
    // Whether this crowd won the level that just ended (its members cheer; the others stop).
    virtual bool IsLevelWinner(bool isVictory) const {
        (void)isVictory;
        return false;
    }
    virtual void OnEnteredOutsideZone();
    virtual void OnOutsideZone();
    virtual void OnExitedOutsideZone();

    void SetCharacterName(std::string name) { characterName_ = std::move(name); }
    // Saturating, so a bonus can never overflow the power sum.
    void AddAdditionalPower(int32_t amount);

    engine::Ref<StageProgressManager> stageProgressManager_;
    engine::Ref<Level> level_;
    ::CharactersInsideController* charactersInsideController_ = nullptr;  // same object
    ColorSchemeName baseColorSchemeName_ = ColorSchemeName::Blue;

private:
    CharacterInsideZoneChecker characterInsideZoneChecker_;
    engine::Event<> onEnteredOutsideZone_;
    engine::Event<> onOutsideZone_;
    engine::Event<> onExitedOutsideZone_;
    int32_t additionalPower_ = 0;
    std::string characterName_;
};
