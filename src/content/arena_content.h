// What the arena reads from authored data besides the tuning records: the skins, the player's and
// the bots' templates, the three pickup templates and the bot names (data/arena.json,
// data/crowd/skins.json, data/bot_names.txt, data/arena_looks.json). Loaded once per data folder; the level
// and main scene builders share it.
//
// data/arena.json:
//   { "player": { "movementSpeed": 6, "skin": "Soldier", "startMemberHPs": [1] },
//     "bot": { "chasingPlayerDistance": 12, "movementSpeed": 2, "startMemberHPs": [1],
//              "safeStartDistance": 14 },   optional: no bot starts nearer the player (0: no rule)
//     "pickups": { "small":  { "power": 1,  "radius": 0.45, "scale": 0.55 },
//                  "middle": { "power": 5,  "radius": 0.7,  "scale": 0.85 },
//                  "big":    { "power": 15, "radius": 1.0,  "scale": 1.2 } } }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "crowd/characters_inside_container.h"
#include "engine/assets.h"
#include "engine/mesh_renderer.h"
#include "engine/world.h"

inline constexpr const char* kArenaFile = "arena.json";

struct ArenaLooks;

struct ArenaContent {
    std::shared_ptr<const CharactersInsideContainersData> skins;
    float playerMovementSpeed = 6;
    SkinName playerSkin = SkinName::Soldier;
    std::vector<int> playerStartMemberHPs{1};
    float botSafeStartDistance = 0;
    engine::TemplateRef enemyTemplate;
    engine::TemplateRef smallNeutralTemplate;
    engine::TemplateRef middleNeutralTemplate;
    engine::TemplateRef bigNeutralTemplate;
    // Null when data/bot_names.txt is missing (the registry falls back to one name).
    std::shared_ptr<const std::string> botNamesText;
    engine::Material neutralMaterial{"Neutral", {0.62f, 0.64f, 0.68f, 1}};
    std::shared_ptr<const ArenaLooks> looks;  // data/arena_looks.json; null: default colours
};

// The physics layers bots and spawners look at: crowd circles and pickups.
uint32_t ArenaScanMask();

// Reads and checks the arena's data; DataError on the first fault.
std::shared_ptr<const ArenaContent> LoadArenaContent(const engine::Assets& assets);
// The same, loaded once per data folder and then shared.
std::shared_ptr<const ArenaContent> ArenaContentFor(const engine::Assets& assets);

// Builds the bot / pickup templates from their settings (also used by tests and benchmarks).
engine::TemplateRef MakeEnemyTemplate(std::shared_ptr<const CharactersInsideContainersData> skins,
                                      float chasingPlayerDistance, float movementSpeed,
                                      std::vector<int> startMemberHPs);
engine::TemplateRef MakeNeutralTemplate(const std::string& name, int power, float radius, float scale,
                                        const engine::Material* material, const std::string& mesh = "plain");

// The stage's player, follow camera and joystick; called by the main scene after the services and
// the level exist. With the shop, the player carries the upgrade effects.
struct ShopData;
void BuildArenaObjects(engine::World& world, const ArenaContent& content, const ShopData* shop = nullptr);
