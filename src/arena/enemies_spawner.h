// A row of hand-placed bots revealed one at a time: the first child is shown from the start, each
// crowd the player beats reveals the next one after a short delay with a pop-in scale. Hidden bots
// stay registered, so the level is only won once they too are beaten.
#pragma once

#include <cstdint>

#include "engine/behaviour.h"

class EnemiesSpawner : public engine::Behaviour {
public:
    bool spawnInSequence = true;
    float delayBeforeSpawn = 0.2f;
    float maxUpScale = 1.2f;
    float upScaleDuration = 0.4f;
    float downScaleDuration = 0.1f;

    int32_t CurrentNumber() const { return currentNumber_; }

protected:
    void Start() override;

private:
    void TrySpawnEnemy();

    int32_t currentNumber_ = 0;
};
