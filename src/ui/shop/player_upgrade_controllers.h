// The effects of the upgrades on the player: each controller reads its stored level on its first
// frame and follows every change of it, so a level bought before gameplay counts at once.
#pragma once

#include <memory>

#include "engine/behaviour.h"
#include "engine/game_object.h"

class SavedIntVariable;
class Player;
class GroupCircle;
class CharactersInsideController;

// The stored level of an upgrade: a negative row (hand-edited or from a damaged save) reads as 0
// with one warning per key; the row itself is left as it is.
int ReadUpgradeLevel(const SavedIntVariable& variable);

class BasePlayerUpgradeController : public engine::Behaviour {
public:
    std::shared_ptr<SavedIntVariable> levelVariable;

protected:
    void Start() override;
    virtual void Init(int currentLevel) = 0;
    virtual void OnLevelChanged(int currentLevel) = 0;
};

class UpgradeSpeed : public BasePlayerUpgradeController {
public:
    engine::Ref<Player> player;
    float speedMultPerLevel = 0.05f;

protected:
    void Init(int currentLevel) override { OnLevelChanged(currentLevel); }
    void OnLevelChanged(int currentLevel) override;
};

class UpgradeGroupCircle : public BasePlayerUpgradeController {
public:
    float multPerLevel = 0.02f;
    engine::Ref<GroupCircle> groupCircle;

protected:
    void Init(int currentLevel) override { OnLevelChanged(currentLevel); }
    void OnLevelChanged(int currentLevel) override;
};

class UpgradeStartBoost : public BasePlayerUpgradeController {
public:
    engine::Ref<CharactersInsideController> charactersInsideController;
    int powerPerLevel = 1;

protected:
    void Init(int currentLevel) override;
    void OnLevelChanged(int currentLevel) override;
};
