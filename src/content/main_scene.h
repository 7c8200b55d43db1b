// The main scene: one stage of the game. GameManager comes first, so the services and the level
// exist before any other object of the scene is created; everything else of the stage (player,
// HUD, screens) is added after it in BuildMainScene, in that one place.
//
// data/main_scene.json holds what the scene itself authors:
//   { "SpawnLevelsFromContainer": true, "testLevel": "levels/test_level.json" }   (testLevel may be null)
#pragma once

#include <memory>

#include "engine/assets.h"
#include "engine/world.h"
#include "frame/game_manager.h"

struct GameConfig;

struct ArenaContent;
struct HudLayout;
struct ShopData;
struct ResultsScreenSettings;
struct SoundTable;

struct MainSceneSettings {
    bool SpawnLevelsFromContainer = true;
    engine::TemplateRef testLevel;  // the level placed in the scene; null: none
    // The player, camera and joystick come from it; null: the scene has none of them.
    std::shared_ptr<const ArenaContent> arena;
    // Where the match HUD's parts sit (data/ui/hud.json); null: the built-in layout.
    std::shared_ptr<const HudLayout> hud;
    // The before-match screen (data/ui/shop.json); null: the plain tap-to-start screen.
    std::shared_ptr<const ShopData> shop;
    // The results screens (data/ui/results.json); null: the scene has none.
    std::shared_ptr<const ResultsScreenSettings> results;
    std::shared_ptr<const SoundTable> sounds;  // data/audio.json
};

inline constexpr const char* kMainSceneSettingsFile = "main_scene.json";

MainSceneSettings LoadMainSceneSettings(const engine::Assets& assets);

// The per-stage managers of the arena and the services that GameManager makes at every load: the
// match registry and the analytics events.
GameManager::StageServices MatchStageServices();

// The stage's GameManager, created first so the services exist before anything else of the scene;
// its child 0 carries the one-shot sound player and the vibration pulses. `testLevel` null: the
// scene has no level of its own.
void BuildGameManager(engine::World& world, const std::shared_ptr<const GameConfig>& config,
                      const MainSceneSettings& settings, engine::GameObject* testLevel);

// Builds the scene into the world (a scene builder's body).
void BuildMainScene(engine::World& world, const std::shared_ptr<const GameConfig>& config,
                    const MainSceneSettings& settings);
// Registers "MainScene" on the world.
void RegisterMainScene(engine::World& world, std::shared_ptr<const GameConfig> config,
                       MainSceneSettings settings);
