// Gives every bot of the match an off-screen pointer: the bots already registered when the HUD
// starts, and each one registered after.
#pragma once

#include "engine/behaviour.h"
#include "engine/world.h"

class Enemy;

class UEnemyPointerController : public engine::Behaviour {
public:
    engine::TemplateRef enemyPointerTemplate;  // one pointer: a UEnemyPointer on its root

protected:
    void Start() override;

private:
    void SpawnEnemyPointer(Enemy* target);
};
