// Tuning records of UI motion, authored in data/game_config.json and stored in GameConfig, so they
// sit below the UI that reads them.
#pragma once

#include "engine/math.h"

struct ButtonAnimationSettings {
    float maxAppearanceScaleMult = 1.1f;
    float appearenceDuration = 0.4f;
    engine::Vector3 punchScaleOffset{-0.1f, -0.1f, -0.1f};
    float punchDuration = 0.75f;
    int punchVibrato = 0;
    float punchElasticity = 1;
    float punchInterval = 0.1f;
    engine::Vector2 clickScaleMult{1.1f, 0.7f};
    float clickDuration = 0.1f;
};

// How the zone timer announces a coming shrink.
struct ZoneComingAnimationSettings {
    float warningSeconds = 3;  // the timer starts pulsing this long before a shrink
    float pulseScale = 1.2f;
    float pulseDuration = 0.5f;
};
