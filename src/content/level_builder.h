// Levels are authored as JSON files under data/levels/ and become object templates: instantiating
// one builds the level object with its Level component, its battle zone, its spawner with the
// spawn points, and any hand-placed bots.
//   { "name": "Meadow 1", "arenaSize": [36, 48],              width (x) and depth (z)
//     "borders": { "leftRight": [-17, 17], "forwardBackward": [-23, 23] },    optional
//     "spawnPoints": [[0, -18], [12, 10], ...],              optional; x, z; the player's is drawn
//     "zone": { "startRadius": 24, "stages": [ { "delay": 15, "shrinkDuration": 6, "radius": 16 } ] },
//                                                            optional; GameConfig's record otherwise
//     "spawner": { "enemyCount": 1, "startNeutralCount": 20 },   optional overrides of GameConfig's
//     "enemySpawners": [ { "position": [0, 10], "skin": "Zombie", "color": "Purple", "startPower": 4,
//                          "movementSpeed": 2, "movementLogic": "LimitedMovement",
//                          "chasingPlayerDistance": 10, "movementRadius": 3 } ],   optional
//     "enemySequence": { "delayBeforeSpawn": 0.2, "spawns": [ <as enemySpawners> ] } }   optional
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/enemy_movement_logic.h"
#include "crowd/color_scheme_name.h"
#include "crowd/skin_name.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "frame/arena_settings.h"

struct ArenaContent;
class CharactersInsideContainersData;

struct EnemySpawnerDescription {
    engine::Vector2 position{};  // x, z
    SkinName skin = SkinName::Soldier;
    ColorSchemeName color = ColorSchemeName::Blue;
    int startPower = 0;
    float movementSpeed = 2;
    EnemyMovementLogic movementLogic = EnemyMovementLogic::Default;
    float chasingPlayerDistance = 10;
    float movementRadius = 3;
};

struct LevelDescription {
    LevelDescription() = default;
    LevelDescription(std::string name_, engine::Vector2 arenaSize_)
        : name(std::move(name_)), arenaSize(arenaSize_) {}

    std::string name;
    engine::Vector2 arenaSize{};
    std::optional<engine::Vector2> leftRightBorderLimits;
    std::optional<engine::Vector2> forwardBackwardBorderLimits;
    std::vector<engine::Vector2> spawnPoints;
    std::shared_ptr<const BattleZoneCircleSettings> zone;  // null: GameConfig's
    std::optional<int> enemyCount;
    std::optional<int> startNeutralCount;
    std::vector<EnemySpawnerDescription> enemySpawners;
    std::vector<EnemySpawnerDescription> enemySequence;
    float sequenceDelayBeforeSpawn = 0.2f;
    // Templates and skins for spawners and bots; without it the level is only its floor.
    std::shared_ptr<const ArenaContent> content;
};

// With `skins`, a spawner's skin must be one of them.
LevelDescription ReadLevelDescription(const engine::JsonReader& root,
                                      const CharactersInsideContainersData* skins = nullptr);
engine::TemplateRef MakeLevelTemplate(const LevelDescription& level);
// data/<relativePath> as a level template; DataError when it is missing or malformed.
engine::TemplateRef LoadLevelTemplate(const engine::Assets& assets, const std::string& relativePath);
