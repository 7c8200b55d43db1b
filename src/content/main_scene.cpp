/*
 * Loads what the main scene needs and assembles the scene in a fixed order. LoadMainSceneSettings
 * gathers the assets once, and RegisterMainScene keeps them in a closure that BuildMainScene uses
 * when the scene is built. The optional test level is created first and inactive, then
 * GameManager, which receives a pointer to it, and then the arena objects, HUD, results and pause
 * canvases that depend on both. Arena, HUD layout, shop and results may be missing from the
 * settings, and the builders then skip a part or fall back to a simpler one.
 */
#include "content/main_scene.h"

#include <functional>
#include <string>

#include "arena/stage_progress_manager.h"
#include "content/arena_content.h"
#include "content/before_gameplay_screen.h"
#include "content/gameplay_hud.h"
#include "content/level_builder.h"
#include "content/results_screen.h"
#include "engine/audio_source.h"
#include "engine/text_table.h"
#include "engine/ui.h"
#include "frame/audio_player.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/haptics_player.h"
#include "frame/stage_manager.h"
#include "services/events_manager.h"
#include "ui/hud/u_in_game.h"
#include "ui/hud/u_level_number.h"
#include "ui/hud/u_tap_to_start.h"
#include "ui/shop/shop_data.h"

MainSceneSettings LoadMainSceneSettings(const engine::Assets& assets) {
    engine::JsonReader root = assets.LoadJson(kMainSceneSettingsFile);
    if (!root.IsObject()) root.Fail("expected an object");
    MainSceneSettings settings;
    settings.SpawnLevelsFromContainer = root.Bool("SpawnLevelsFromContainer");
    engine::JsonReader test = root.Field("testLevel");
    // Without the catalogue, the test level is the only level there is.
    if (test.Node().is_null() && !settings.SpawnLevelsFromContainer)
        test.Fail("expected a level file, as SpawnLevelsFromContainer is false");
    if (!test.Node().is_null()) {
        const std::string path = test.AsString();
        // Checked before loading so that a wrong path is reported against the testLevel field that
        // names it.
        if (!assets.Exists(path)) test.Fail("no level file " + engine::Assets::DisplayName(path));
        settings.testLevel = LoadLevelTemplate(assets, path);
    }
    root.Finish();
    settings.arena = ArenaContentFor(assets);
    settings.hud = std::make_shared<const HudLayout>(LoadHudLayout(assets));
    settings.results = LoadResultsScreenSettings(assets);
    // Reads through settings.arena, so it has to follow the ArenaContentFor call. The names go to
    // the StageProgressManager class, not into the returned settings, so loading settings has an
    // effect beyond its result.
    StageProgressManager::SetBotNamesText(settings.arena->botNamesText);
    settings.shop = LoadShopData(assets);
    settings.sounds = LoadSoundTable(assets);
    return settings;
}

namespace {

// The level authored in the scene. It is held inactive, so nothing of it runs before GameManager
// has set up the services; GameManager then activates it or replaces it with the catalogue's level.
engine::GameObject* BuildTestLevel(engine::World& world, const engine::TemplateRef& level) {
    // A null template means that no test level was configured, and the null is passed on to
    // GameManager as it is.
    if (!level) return nullptr;
    engine::GameObject& root = world.CreateObject(level->Name());
    // Must precede Build: components added to an object that is still active could start running
    // while the level is half made.
    root.SetActive(false);
    level->Build(root);
    return &root;
}

// Uses one point for both anchors, so the box has a fixed size: 1000 wide and 1.6 times the font
// size high, or 134.4 for a size of 84. The label is returned so that callers can go on to set its
// text source or reach its object.
engine::Label& Text(engine::World& world, const char* name, engine::Transform& parent,
                    const std::string& text, float size, engine::Vector2 anchor, engine::Vector2 position) {
    engine::GameObject& o = world.CreateObject(name, &parent);
    engine::AddRect(o, anchor, anchor, position, {1000, size * 1.6f});
    auto& label = o.AddComponent<engine::Label>();
    label.text = text;
    label.fontSize = size;
    label.color = {0.15f, 0.18f, 0.25f, 1};
    return label;
}

// The stretched image gives the button its area, while the tint decides whether it can be seen;
// TapToStart passes alpha 0 for an invisible one.
engine::GameObject& FullScreenButton(engine::World& world, const char* name, engine::Transform& parent,
                                     engine::Color tint) {
    engine::GameObject& o = world.CreateObject(name, &parent);
    engine::AddRect(o, {0, 0}, {1, 1});
    o.AddComponent<engine::Image>().color = tint;
    o.AddComponent<engine::Button>();
    return o;
}

// The match HUD: before gameplay the level number and the tap-to-start screen (the whole screen is
// the button), during gameplay the level number only; hidden when the results come.
void BuildHud(engine::World& world, const HudLayout& layout, const ShopData* shop,
              std::shared_ptr<const CharactersInsideContainersData> skins) {
    // The world and layout are captured by reference, and the layout may be a local of
    // BuildMainScene, so this callback must not outlive that call. The skins are held by value.
    engine::InstantiateCanvas(world, "HUD", 10, [&world, &layout, shop, skins](engine::GameObject& hud) {
        engine::Transform& root = hud.GetTransform();

        engine::GameObject& before = world.CreateObject("BeforeGameplay", &root);
        engine::AddRect(before, {0, 0}, {1, 1});
        // With shop data the full start screen is built. Without it the fallback supplies the tap
        // button, its prompt and the level number, so a match can still be started.
        if (shop) {
            BuildBeforeGameplayScreen(world, before, *shop, skins.get());
        } else {
            engine::GameObject& tap =
                FullScreenButton(world, "TapToStart", before.GetTransform(), {1, 1, 1, 0});
            tap.AddComponent<UTapToStart>();
            // The label starts empty and takes its words from the function given to Show, which
            // looks up the text key when called.
            Text(world, "TapToStartText", before.GetTransform(), "", 84, {0.5f, 0.3f}, {0, 0}).Show([] {
                return engine::Tr("hud.tap_to_start");
            });
            Text(world, "LevelNumber", before.GetTransform(), "", 72, {0.5f, 1}, {0, -140})
                .GetGameObject()
                .AddComponent<ULevelNumber>();
        }

        engine::GameObject& gameplay = world.CreateObject("Gameplay", &root);
        engine::AddRect(gameplay, {0, 0}, {1, 1});
        BuildGameplayHud(world, gameplay.GetTransform(), layout);

        // Added to the canvas root, above both panels, so that hiding either of them does not
        // switch off the component that refers to them.
        auto& inGame = hud.AddComponent<UInGame>();
        inGame.startObj = &before;
        inGame.gameplayObj = &gameplay;
    });
}

}  // namespace

// Supplies GameManager with functions instead of finished components, leaving it to choose the
// object and the moment. The lambdas capture nothing, so the returned value can be stored freely.
GameManager::StageServices MatchStageServices() {
    GameManager::StageServices services;
    services.addStageProgressManager = [](engine::GameObject& object) {
        return engine::Ref<StageProgressManager>(object.AddComponent<StageProgressManager>());
    };
    services.addMainServices = [](engine::GameObject& main) { main.AddComponent<EventsManager>(); };
    return services;
}

// The test level may be null, but if there is one it has to exist already, as its pointer is
// stored in the manager. The sound table is shared by the audio and haptics players.
void BuildGameManager(engine::World& world, const std::shared_ptr<const GameConfig>& config,
                      const MainSceneSettings& settings, engine::GameObject* testLevel) {
    // Captures by reference are sound here because the template is a local, instantiated before
    // the function returns.
    engine::Template gameManager("GameManager", [&](engine::GameObject& root) {
        // Child 0 carries the one-shot sound player and the vibration pulses.
        engine::GameObject& audio = world.CreateObject("AudioPlayer", &root.GetTransform());
        audio.AddComponent<engine::AudioSource>();
        audio.AddComponent<AudioPlayer>().sounds = settings.sounds;
        audio.AddComponent<HapticsPlayer>().sounds = settings.sounds;
        auto& manager = root.AddComponent<GameManager>();
        manager.gameConfig = config;
        manager.stageServices = MatchStageServices();
        manager.SpawnLevelsFromContainer = settings.SpawnLevelsFromContainer;
        manager.testLevel = testLevel;
    });
    world.Instantiate(gameManager);
}

// The order matters: the test level precedes the manager that takes it over, and the manager
// precedes the objects that look up its services.
void BuildMainScene(engine::World& world, const std::shared_ptr<const GameConfig>& config,
                    const MainSceneSettings& settings) {
    engine::GameObject* testLevel = BuildTestLevel(world, settings.testLevel);
    BuildGameManager(world, config, settings, testLevel);
    // Everything below finds the services and the level in place.
    if (settings.arena) BuildArenaObjects(world, *settings.arena, settings.shop.get());
    // Declared at function level because the reference below may bind to it, and both the HUD and
    // the pause canvas read through that reference.
    const HudLayout defaultHud;
    const HudLayout& hud = settings.hud ? *settings.hud : defaultHud;
    BuildHud(world, hud, settings.shop.get(), settings.arena ? settings.arena->skins : nullptr);
    if (settings.results) BuildResultsScreen(world, settings.results);
    // Sort order 30 puts the pause canvas above the HUD's 10, so its button and panel are drawn
    // over the match widgets.
    BuildPauseHud(world, 30, hud);
}

// Both arguments are taken by value and moved into the closure, which keeps the config and assets
// alive while the scene is registered. Building the scene again reuses them but creates new
// objects, including a fresh test level.
void RegisterMainScene(engine::World& world, std::shared_ptr<const GameConfig> config,
                       MainSceneSettings settings) {
    world.RegisterScene(StageManager::kMainSceneName,
                        [config = std::move(config), settings = std::move(settings)](engine::World& w) {
                            BuildMainScene(w, config, settings);
                        });
}
