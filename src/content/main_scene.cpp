#include "content/main_scene.h"

#include "arena/stage_progress_manager.h"
#include "content/arena_content.h"
#include "content/level_builder.h"
#include "engine/audio_source.h"
#include "engine/ui.h"
#include "frame/audio_player.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "ui/hud/u_tap_to_start.h"

MainSceneSettings LoadMainSceneSettings(const engine::Assets& assets) {
    engine::JsonReader root = assets.LoadJson(kMainSceneSettingsFile);
    if (!root.IsObject()) root.Fail("expected an object");
    MainSceneSettings settings;
    settings.SpawnLevelsFromContainer = root.Bool("SpawnLevelsFromContainer");
    engine::JsonReader test = root.Field("testLevel");
    if (!test.Node().is_null()) {
        const std::string path = test.AsString();
        if (!assets.Exists(path)) test.Fail("no level file " + engine::Assets::DisplayName(path));
        settings.testLevel = LoadLevelTemplate(assets, path);
    }
    root.Finish();
    settings.arena = ArenaContentFor(assets);
    StageProgressManager::SetBotNamesText(settings.arena->botNamesText);
    return settings;
}

namespace {

// The level authored in the scene. It is held inactive, so nothing of it runs before GameManager
// has set up the services; GameManager then activates it or replaces it with the catalogue's level.
engine::GameObject* BuildTestLevel(engine::World& world, const engine::TemplateRef& level) {
    if (!level) return nullptr;
    engine::GameObject& root = world.CreateObject(level->Name());
    root.SetActive(false);
    level->Build(root);
    return &root;
}

void BuildGameManager(engine::World& world, const std::shared_ptr<const GameConfig>& config,
                      const MainSceneSettings& settings, engine::GameObject* testLevel) {
    engine::Template gameManager("GameManager", [&](engine::GameObject& root) {
        // Child 0 carries the one-shot sound player.
        engine::GameObject& audio = world.CreateObject("AudioPlayer", &root.GetTransform());
        audio.AddComponent<engine::AudioSource>();
        audio.AddComponent<AudioPlayer>();
        auto& manager = root.AddComponent<GameManager>();
        manager.gameConfig = config;
        manager.SpawnLevelsFromContainer = settings.SpawnLevelsFromContainer;
        manager.testLevel = testLevel;
    });
    world.Instantiate(gameManager);
}

void BuildHud(engine::World& world) {
    engine::GameObject& canvas = world.CreateObject("HUD");
    canvas.AddComponent<engine::Canvas>();
    auto& canvasRect = canvas.AddComponent<engine::RectTransform>();
    canvasRect.anchorMin = {0, 0};
    canvasRect.anchorMax = {1, 1};
    canvasRect.sizeDelta = {0, 0};

    // The whole screen is the tap-to-start button.
    engine::GameObject& tap = world.CreateObject("TapToStart", &canvas.GetTransform());
    auto& rect = tap.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    tap.AddComponent<engine::Image>().color = {1, 1, 1, 0};
    tap.AddComponent<engine::Button>();
    tap.AddComponent<UTapToStart>();
}

}  // namespace

void BuildMainScene(engine::World& world, const std::shared_ptr<const GameConfig>& config,
                    const MainSceneSettings& settings) {
    engine::GameObject* testLevel = BuildTestLevel(world, settings.testLevel);
    BuildGameManager(world, config, settings, testLevel);
    // Everything below finds the services and the level in place.
    if (settings.arena) BuildArenaObjects(world, *settings.arena);
    BuildHud(world);
}

void RegisterMainScene(engine::World& world, std::shared_ptr<const GameConfig> config,
                       MainSceneSettings settings) {
    world.RegisterScene(StageManager::kMainSceneName,
                        [config = std::move(config), settings = std::move(settings)](engine::World& w) {
                            BuildMainScene(w, config, settings);
                        });
}
