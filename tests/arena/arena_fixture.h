// A stage for arena tests: in-memory storage, a GameManager with a one-level catalogue whose
// section flags the test chooses, the level authored in the scene, and helpers that build players,
// bots and pickups the way the game's templates do.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arena/enemy.h"
#include "arena/level.h"
#include "arena/neutral.h"
#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "content/level_builder.h"
#include "content/main_scene.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/crowd_config.h"
#include "crowd/crowd_object.h"
#include "crowd/group_circle.h"
#include "crowd/layers.h"
#include "crowd/member_template.h"
#include "engine/audio_source.h"
#include "engine/log.h"
#include "engine/memory_storage.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "frame/audio_player.h"
#include "frame/frame_rate_settings.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/haptics_player.h"
#include "frame/stage_manager.h"
#include "persistence/player_account.h"

namespace arena_test {

// Builds a skin with one member template per entry of hps, in that order. The default sizes 1, 5
// and 25 are the member HPs the tests spawn with, so {5, 5, 1, 1} is made of members this skin
// has.
inline CharactersInsideContainerRef MakeSkin(SkinName skin = SkinName::Soldier,
                                             std::vector<int> hps = {1, 5, 25}) {
    auto c = std::make_shared<Velmora::CharactersInsideContainer>();
    c->skinName = skin;
    for (int hp : hps) {
        MemberTemplateDesc d;
        d.skin = skin;
        d.hp = hp;
        c->charactersInside.push_back(MakeMemberTemplate(d));
    }
    return c;
}

// The order matters: SpawnPlayer and BotTemplate take entry 0, the Soldier skin, for the crowds
// they build.
inline std::shared_ptr<CharactersInsideContainersData> MakeSkins() {
    auto data = std::make_shared<CharactersInsideContainersData>();
    data->charactersInsideContainers = {MakeSkin(SkinName::Soldier), MakeSkin(SkinName::Zombie)};
    return data;
}

struct SectionFlags {
    bool dangerZone = true;
    bool freePower = false;  // off unless a test is about it: the gifts are random
    bool tutorial = false;
};

// What a test bot's scan can report: crowds by their group circles, and pickups. PickupTemplate
// has to put its objects on kLayerNeutral for them to be found.
constexpr uint32_t kScanMask = engine::LayerBit(kLayerGroupCircle) | engine::LayerBit(kLayerNeutral);

class ArenaTest : public ::testing::Test {
protected:
    // Installs process-wide state before each test. StartStage itself does not renew it, so a test
    // that starts several stages carries storage and the random sequence from one to the next.
    void SetUp() override {
        engine::Storage::Install(std::make_unique<engine::MemoryStorage>());
        FrameRate::ResetForTests();
        engine::Rng().Seed(20261229);
        auto schemes = std::make_shared<CharacterColorSchemeContainer>();
        // Colours far apart, as authored: bots never get one close to the player's.
        const engine::Color colours[] = {{0.18f, 0.42f, 1.0f},  {0.55f, 0.35f, 0.17f}, {0.18f, 0.7f, 0.27f},
                                         {0.12f, 0.71f, 0.66f}, {1.0f, 0.55f, 0.0f},   {0.76f, 0.23f, 0.79f},
                                         {0.85f, 0.13f, 0.18f}, {0.96f, 0.86f, 0.1f},  {0.08f, 0.13f, 0.37f}};
        // Needs ColorSchemeName to run from 0 to DarkBlue without gaps and DarkBlue to be at most
        // 8, since the value indexes the nine colours above. A name added before DarkBlue needs a
        // row of its own.
        for (int i = 0; i <= static_cast<int>(ColorSchemeName::DarkBlue); ++i)
            schemes->characterColorSchemes.push_back(
                {static_cast<ColorSchemeName>(i), {"Mat", colours[i]}, {1, 1, 1, 1}});
        schemes_ = schemes;
        skins_ = MakeSkins();
        StageProgressManager::SetBotNamesText(std::make_shared<std::string>("Ann\nBob\nCid"));
    }
    void TearDown() override {
        // The world goes first, so that objects destroyed with it can still reach storage and the
        // crowd config. The static settings are cleared after it, so that they do not carry over
        // into the next test.
        world_.reset();
        engine::Storage::Close();
        FrameRate::ResetForTests();
        SetCrowdConfig(nullptr);
        StageProgressManager::SetBotNamesText(nullptr);
    }

    // Starts a stage whose level is built by `buildLevel` (after the Level component is added).
    void StartStage(SectionFlags flags = {}, engine::Vector2 arenaSize = {80, 80},
                    std::function<void(engine::GameObject&)> buildLevel = {},
                    std::function<void(GameConfig&)> tune = {}) {
        auto section = std::make_shared<LevelSectionsContainer>();
        section->name = "Section";
        section->IsEnabledDangerZone = flags.dangerZone;
        section->IsEnabledFreePowerForEnemyIfPlayerLeads = flags.freePower;
        section->IsTutorialLevels = flags.tutorial;
        section->SetLevelTemplates({MakeLevelTemplate({"L", arenaSize})});
        auto catalogue = std::make_shared<LevelsContainer>();
        catalogue->levelSectionsContainers = {section};
        catalogue->loopStartingFromSectionIndex = 0;
        auto config = std::make_shared<GameConfig>();
        config->levelContainerAsset = catalogue;
        // The GameManager hands these to the crowd.
        config->groupCircleSettings.powerAndRadiuses = {{0, 1.0f}, {100, 3.0f}};
        config->additionalAssetsContainer.characterColorSchemeContainer = schemes_;
        // Runs after the defaults are filled in and before the world exists, so a test can replace
        // any of them and the scene is built from the result.
        if (tune) tune(*config);
        config_ = config;

        // The old world must be gone before the new one is built; the assignment alone would
        // construct the new one first and let both live for a moment. Pointers to players, bots
        // and pickups of an earlier stage end here.
        world_.reset();
        world_ = std::make_unique<engine::World>();
        driver_ = std::make_unique<engine::FixedStepDriver>(*world_);
        SetUpCrowdLayerCollisions(world_->GetPhysics());
        // The world keeps this callback, so it copies arenaSize and buildLevel instead of
        // referring to StartStage's arguments, and it reads config_ from the fixture at load time.
        world_->RegisterScene(StageManager::kMainSceneName, [this, arenaSize, buildLevel](engine::World& w) {
            engine::GameObject& level = w.CreateObject("Level");
            // Switched off before it gets a component, so Level and whatever buildLevel adds are
            // set up fully while the object is inactive. Nothing in this callback turns it on.
            level.SetActive(false);
            level.AddComponent<::Level>().SetArenaSize(arenaSize);
            if (buildLevel) buildLevel(level);
            engine::Template gm("GameManager", [this, &level](engine::GameObject& root) {
                // Child 0: the sound and vibration players (silent until a test gives them a table).
                engine::GameObject& audio = root.GetWorld().CreateObject("AudioPlayer", &root.GetTransform());
                audio.AddComponent<engine::AudioSource>();
                audio.AddComponent<AudioPlayer>();
                audio.AddComponent<HapticsPlayer>();
                auto& manager = root.AddComponent<GameManager>();
                manager.stageServices = MatchStageServices();
                manager.gameConfig = config_;
                manager.SpawnLevelsFromContainer = false;
                manager.testLevel = &level;
            });
            w.Instantiate(gm);
        });
        // Loads before returning, so Registry() and Stage() work as soon as StartStage is done.
        // Gameplay has not begun: the tests place their crowds, run a frame and then call
        // StartGameplay().
        world_->LoadSceneImmediate(StageManager::kMainSceneName);
    }

    engine::World& World() { return *world_; }
    // Dereferences what the GameManager holds, so a stage must have been loaded first.
    StageProgressManager& Registry() { return *GameManager::StageProgressManager(); }
    StageManager& Stage() { return *GameManager::StageManager(); }
    void Frames(int n) { driver_->Frames(n); }
    void Seconds(double s) { driver_->Seconds(s); }

    // The player's power is the sum of hps plus an extra 1: the default {1} gives 2, and {5, 1, 1,
    // 1, 1} gives 10. The world owns the object behind the returned pointer.
    Player* SpawnPlayer(engine::Vector3 position, std::vector<int> hps = {1}) {
        // Capturing hps by reference works here because Instantiate runs the builder before this
        // function returns. BotTemplate copies its arguments instead, since its template outlives
        // the call.
        engine::Template t("Player", [this, &hps](engine::GameObject& root) {
            auto& player = root.AddComponent<Player>();
            player.charactersInsideContainersData = skins_;
            CrowdObjectDesc desc;
            desc.skin = skins_->charactersInsideContainers[0];
            desc.startMemberHPs = hps;
            desc.owner = &player;
            BuildCrowdObject(root, desc);
        });
        return world_->Instantiate(t, position, engine::Quaternion::Identity()).GetComponent<Player>();
    }

    // Each instantiation runs tune again on the new bot. Unlike the player, a bot gets no extra 1:
    // {5, 5, 1, 1} is a power of 12.
    engine::TemplateRef BotTemplate(std::vector<int> hps = {1},
                                    EnemyMovementLogic logic = EnemyMovementLogic::Default,
                                    std::function<void(Enemy&)> tune = {}) {
        auto skins = skins_;
        return std::make_shared<engine::Template>("Enemy",
                                                  [skins, hps, logic, tune](engine::GameObject& root) {
                                                      auto& bot = root.AddComponent<Enemy>();
                                                      bot.layerMaskToScan = kScanMask;
                                                      bot.movementLogic = logic;
                                                      // After the defaults, so tune can override the scan
                                                      // mask and the movement, and before the crowd is
                                                      // built around the bot.
                                                      if (tune) tune(bot);
                                                      CrowdObjectDesc desc;
                                                      desc.skin = skins->charactersInsideContainers[0];
                                                      desc.startMemberHPs = hps;
                                                      desc.owner = &bot;
                                                      BuildCrowdObject(root, desc);
                                                  });
    }

    Enemy* SpawnBot(engine::Vector3 position, std::vector<int> hps = {1},
                    EnemyMovementLogic logic = EnemyMovementLogic::Default,
                    std::function<void(Enemy&)> tune = {}) {
        // The temporary template lives to the end of this whole expression, so it is still there
        // while Instantiate uses it.
        return world_
            ->Instantiate(*BotTemplate(std::move(hps), logic, std::move(tune)), position,
                          engine::Quaternion::Identity())
            .GetComponent<Enemy>();
    }

    static engine::TemplateRef PickupTemplate(int power, float radius = 0.3f) {
        return std::make_shared<engine::Template>("Pickup", [power, radius](engine::GameObject& root) {
            root.SetLayer(kLayerNeutral);
            root.AddComponent<engine::Collider>().SetRadius(radius);
            root.AddComponent<Neutral>().power = power;
        });
    }

    Neutral* SpawnPickup(engine::Vector3 position, int power = 1) {
        return world_->Instantiate(*PickupTemplate(power), position, engine::Quaternion::Identity())
            .GetComponent<Neutral>();
    }

    static int Power(const CharacterBase* c) { return c->CharactersInsideController()->Health().Value(); }

    // Declared first, so it is constructed before the other members and destroyed after them;
    // messages logged while they go are still captured.
    engine::LogCapture log_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::FixedStepDriver> driver_;
    std::shared_ptr<GameConfig> config_;
    std::shared_ptr<CharactersInsideContainersData> skins_;
    std::shared_ptr<const CharacterColorSchemeContainer> schemes_;
};

}  // namespace arena_test
