// Tuning records of the arena, authored in data/game_config.json. They live beside GameConfig, which
// stores them, so the frame never reaches up into the arena; the arena classes expose them under
// their own names (EntitiesSpawner::SpawnerSettings, BattleCircle::BattleZoneCircleSettings,
// CameraController::CameraSettings).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math.h"

struct SpawnerSettings {
    struct LevelAndEnemyPower {
        int32_t level = 0;
        int32_t enemyPower = 0;
    };
    int32_t enemyCount = 7;
    std::vector<int32_t> enemyPowers;
    int32_t maxRandomAdditionalPower = 6;
    std::vector<LevelAndEnemyPower> levelAndEnemyPowers;  // ascending level; at least one row once loaded
    int32_t startNeutralCount = 30;
    int32_t neutralCountToSpawnAtTick = 3;
    float neutralSpawnTimer = 1;
    float middleNeutralSpawnChance = 0.1f;
    float bigNeutralSpawnChance = 0.04f;

    // Truncation toward zero that stays inside the int32 range (float rounding can step past it).
    static int32_t TruncateToInt32(float v) {
        if (!(v == v)) return 0;
        if (v >= 2147483647.0f) return INT32_MAX;
        if (v <= -2147483648.0f) return INT32_MIN;
        return static_cast<int32_t>(std::trunc(v));
    }

    // Enemy power for a level number: the table interpolated linearly, truncated toward zero.
    int32_t GetEnemyPowerByLevel(int32_t level) const {
        const auto& r = levelAndEnemyPowers;
        if (r.empty()) return 0;
        for (size_t i = 0; i + 1 < r.size(); ++i) {
            if (r[i + 1].level >= level) {
                float t =
                    engine::Mathf::InverseLerp(static_cast<float>(r[i].level),
                                               static_cast<float>(r[i + 1].level), static_cast<float>(level));
                // The difference in 64 bits: two authored extremes must not overflow.
                float v = static_cast<float>(r[i].enemyPower) +
                          static_cast<float>(static_cast<int64_t>(r[i + 1].enemyPower) - r[i].enemyPower) * t;
                return TruncateToInt32(v);
            }
        }
        return r.back().enemyPower;
    }
};

// The shrinking battle zone: a circle around the world origin that shrinks in stages once gameplay
// starts. Each stage waits, then shrinks to its radius over its duration.
struct BattleZoneCircleSettings {
    struct Stage {
        float delay = 10;          // seconds of waiting before this shrink begins
        float shrinkDuration = 5;  // seconds the shrink takes
        float radius = 10;         // radius after the shrink
    };
    float startRadius = 30;
    std::vector<Stage> stages;
};

// The follow camera: looks at the player from above and behind, pulling back as the crowd grows.
struct CameraSettings {
    engine::Vector3 offset{0, 18, -12};  // from the player at the smallest power
    engine::Vector3 offsetAtMaxPower{0, 34, -22};
    engine::Vector2 minMaxPower{10, 600};        // powers between which the offset moves
    engine::Vector3 visualShopOffset{0, 6, -9};  // close-up while the visual shop is open
    float followSharpness = 8;                   // the follow spring's rate (1/s), critically damped
    float fieldOfView = 50;
    float leadSeconds = 0.45f;  // looks this far ahead along the player's motion...
    float maxLead = 3;          // ...but never more than this many units
    float fightMargin = 4;      // units kept around both crowds of a fight
    float edgeMargin = 2;       // units of ground past the arena's walls the view may show
};
