// The root of all authored tuning: data/game_config.json, read once at start-up by
// LoadGameConfig (game_config_loader.h). The fields keep the authored order.
#pragma once

#include <memory>

#include "crowd/crowd_settings.h"
#include "frame/additional_assets_container.h"
#include "frame/arena_settings.h"
#include "frame/levels_container.h"
#include "frame/ui_settings.h"

struct GameConfig {
    BattleZoneCircleSettings battleZoneSettings;
    GroupCircleSettings groupCircleSettings;
    BattleSettings battleSettings;
    IdleCharactersGroupSettings idleCharactersGroupSettings;
    SpawnerSettings spawnerSettings;
    CameraSettings cameraSettings;
    float delayBeforeResultWin = 0.5f;   // seconds from a won level's end to the results
    float delayBeforeResultLose = 0.5f;  // seconds from a lost level's end to the results
    ButtonAnimationSettings resultButtonAnimationSettings;
    ZoneComingAnimationSettings zoneComingAnimationSettings;
    // Shared, not copied: the catalogue remembers the level chosen for the current stage.
    std::shared_ptr<LevelsContainer> levelContainerAsset;
    AdditionalAssetsContainer additionalAssetsContainer;
};
