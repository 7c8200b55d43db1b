// Tuning records of a crowd, authored in data/game_config.json. The crowd classes expose them
// under their own names (CharactersInsideController::BattleSettings, GroupCircle::GroupCircleSettings).
#pragma once

#include <vector>

#include "engine/math.h"

struct BattleSettings {
    float startDelay = 1;
    float damagePerPowerMult = 0.3f;
    float delayBetweenAttacks = 0.4f;
    float distanceFromCenterFightingPoint = 1;
    float arcCurveMultiplier = 0.4f;
    engine::Vector2 minMaxCharactersCountPerDistance{6, 20};
    engine::Vector2 minMaxDistance{1, 0.5f};

    // Spacing of the fighting line for this many members.
    float GetDistanceByCharactersCount(int charactersCount) const {
        float t = engine::Mathf::InverseLerp(minMaxCharactersCountPerDistance.x, minMaxCharactersCountPerDistance.y,
                                             static_cast<float>(charactersCount));
        return minMaxDistance.x + t * (minMaxDistance.y - minMaxDistance.x);
    }
};

struct IdleCharactersGroupSettings {
    engine::Vector2 minMaxCharactersPowerPerRadius{5, 300};
    engine::Vector2 minMaxRadius{1.7f, 2.5f};

    // Ring radius for this real power (the argument is a power, not a count).
    float GetRadiusByCharactersCount(int charactersPower) const {
        float t = engine::Mathf::InverseLerp(minMaxCharactersPowerPerRadius.x, minMaxCharactersPowerPerRadius.y,
                                             static_cast<float>(charactersPower));
        return minMaxRadius.x + t * (minMaxRadius.y - minMaxRadius.x);
    }
};

struct GroupCircleSettings {
    struct PowerAndRadius {
        int power = 0;
        float radius = 1;
    };
    float changingRadiusSpeed = 1;
    std::vector<PowerAndRadius> powerAndRadiuses;  // increasing power; never empty once loaded

    float GetCurrentRadiusByPower(int power) const {
        const auto& rows = powerAndRadiuses;
        if (rows.empty()) return 1;
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            const auto& a = rows[i];
            const auto& b = rows[i + 1];
            if (b.power >= power) {
                float t = engine::Mathf::InverseLerp(static_cast<float>(a.power), static_cast<float>(b.power),
                                                     static_cast<float>(power));
                return a.radius + (b.radius - a.radius) * t;
            }
        }
        return rows.back().radius;
    }
};
