// Gives every bot of the match an off-screen pointer: the bots already registered when the HUD
// starts, and each one registered after. Each frame it refreshes the pointers and stacks the shown
// ones along the screen edges, clear of each other and of the HUD's panels.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/world.h"

class Enemy;
class UEnemyPointer;

class UEnemyPointerController : public engine::Behaviour {
public:
    engine::TemplateRef enemyPointerTemplate;  // one pointer: a UEnemyPointer on its root
    // Canvas units kept free of markers: the HUD's top band (leaderboard, counters, zone timer),
    // the advert strip at the bottom and a margin at the sides.
    float topInset = 0;
    float bottomInset = 0;
    float sideInset = 0;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void SpawnEnemyPointer(Enemy* target);

    std::vector<engine::Ref<UEnemyPointer>> pointers_;  // the ones it made; a pointer goes with its bot
    // Reused every frame, so stacking allocates nothing once the match is under way.
    std::vector<UEnemyPointer*> shown_;
    std::vector<engine::Vector2> points_;
};
