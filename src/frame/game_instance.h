// Lives as long as the process: counts the ended levels and advances the stored level number.
#pragma once

#include "engine/behaviour.h"
#include "engine/game_object.h"

class PlayerAccount;

class GameInstance : public engine::Behaviour {
public:
    // A win always advances the stored level; a loss advances it too, except in a tutorial section,
    // where the same level is played again. Called by StageManager when a level ends.
    void ChangeLevelNumber(bool isVictory);

    // Levels ended since the process started; never stored.
    int CurrentLevelCount() const { return currentLevelCount_; }

protected:
    void Awake() override;

private:
    engine::Ref<::PlayerAccount> playerAccount_;
    int currentLevelCount_ = 0;
};
