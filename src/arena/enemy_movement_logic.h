#pragma once

enum class EnemyMovementLogic : int {
    Default = 0,             // roam between pickups, hunt a weaker-or-equal player nearby
    IdleAndChasePlayer = 1,  // stand still until the player comes near, then follow for good
    LimitedMovement = 2,     // wander in a small patch ahead of the start point
};
