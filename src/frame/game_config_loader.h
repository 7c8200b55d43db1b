// Reading of data/game_config.json and the level catalogue it names. Every field is required and
// range-checked and unknown fields are rejected, so a fault stops start-up with one DataError
// naming the file and the field ("data/game_config.json: battleSettings.startDelay: ...").
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/json_reader.h"
#include "engine/world.h"
#include "frame/game_config.h"

// Turns a level file (path relative to data/) into its object template. The content layer supplies
// it, so this file does not need to know how a level is built.
using LevelTemplateLoader =
    std::function<engine::TemplateRef(const engine::Assets&, const std::string& relativePath)>;

inline constexpr const char* kGameConfigFile = "game_config.json";

// data/game_config.json with the catalogue and every level file it names.
std::shared_ptr<GameConfig> LoadGameConfig(const engine::Assets& assets,
                                           const LevelTemplateLoader& loadLevel);

// The catalogue file alone (relative to data/). Rejects a catalogue the level walk cannot run on.
std::shared_ptr<LevelsContainer> LoadLevelsContainer(const engine::Assets& assets,
                                                     const std::string& relativePath,
                                                     const LevelTemplateLoader& loadLevel);

// The tuning records, one reader each (the node is the record's object).
BattleZoneCircleSettings ReadBattleZoneCircleSettings(const engine::JsonReader& r);
GroupCircleSettings ReadGroupCircleSettings(const engine::JsonReader& r);
BattleSettings ReadBattleSettings(const engine::JsonReader& r);
IdleCharactersGroupSettings ReadIdleCharactersGroupSettings(const engine::JsonReader& r);
SpawnerSettings ReadSpawnerSettings(const engine::JsonReader& r);
CameraSettings ReadCameraSettings(const engine::JsonReader& r);
ButtonAnimationSettings ReadButtonAnimationSettings(const engine::JsonReader& r);
ZoneComingAnimationSettings ReadZoneComingAnimationSettings(const engine::JsonReader& r);
