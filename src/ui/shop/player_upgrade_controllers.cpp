/*
 * Start subscribes to the level variable and then hands the current level to Init; the subclasses
 * turn it into an effect. Speed and circle set a multiplier worked out from the whole level, so
 * repeating a call changes nothing. The start boost adds characters instead: the full power once
 * in Init, then one level's power at each change event.
 */
#include "ui/shop/player_upgrade_controllers.h"

#include <climits>
#include <cstdint>
#include <set>
#include <string>

#include "arena/player.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/group_circle.h"
#include "engine/log.h"
#include "persistence/saved_int_variable.h"

int ReadUpgradeLevel(const SavedIntVariable& variable) {
    const int stored = variable.GetCurrentValue();
    if (stored >= 0) return stored;
    // Shared by all callers for the life of the program, which is what limits the warning to one
    // per key.
    static std::set<std::string> warned;
    if (warned.insert(variable.SavingKeyName()).second)
        engine::Log::Warning("upgrade level '" + variable.SavingKeyName() + "' is stored as " +
                             std::to_string(stored) + "; read as 0");
    return 0;
}

void BasePlayerUpgradeController::Start() {
    // With no variable neither the subscription nor Init happens, so the upgrade has no effect.
    if (!levelVariable) return;
    // The event carries the stored value; read it through the same guard as the first frame.
    levelVariable->OnVariableChangedEvent().AddListener(
        *this, [this](int) { OnLevelChanged(ReadUpgradeLevel(*levelVariable)); });
    Init(ReadUpgradeLevel(*levelVariable));
}

void UpgradeSpeed::OnLevelChanged(int currentLevel) {
    // Level 0 leaves the multiplier at 1; level 3 at 0.05 per level gives 1.15.
    if (Player* p = player.Get())
        p->SetMovementSpeedMult(1 + speedMultPerLevel * static_cast<float>(currentLevel));
}

void UpgradeGroupCircle::OnLevelChanged(int currentLevel) {
    if (GroupCircle* circle = groupCircle.Get())
        circle->SetRadiusMultiplier(1 + multPerLevel * static_cast<float>(currentLevel));
}

void UpgradeStartBoost::Init(int currentLevel) {
    // In 64 bits, then held to the int range: a huge stored level must not overflow the power.
    int64_t power = static_cast<int64_t>(currentLevel) * powerPerLevel;
    if (power > INT_MAX) power = INT_MAX;
    // Level 0 adds nobody; level 4 at 10 per level adds 40.
    if (power <= 0) return;
    if (CharactersInsideController* crowd = charactersInsideController.Get())
        crowd->AddCharacters(static_cast<int>(power));
}

void UpgradeStartBoost::OnLevelChanged(int /*currentLevel*/) {
    if (powerPerLevel == 0) return;
    if (CharactersInsideController* crowd = charactersInsideController.Get())
        crowd->AddCharacters(powerPerLevel);
}
