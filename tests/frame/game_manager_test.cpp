/*
 * Builds the main scene in a test world and checks which objects exist, what the static accessors
 * of GameManager return and what is left after the scene loads again. The audio, account and game
 * instance objects outlive a reload with unchanged ids, while the "Main" tree with the stage
 * objects is destroyed and built anew. The stored level links one load to the next: finishing a
 * level can raise it, and the new stage picks its level from it. The accessors must read null once
 * the world is gone, so that a later world starts from nothing.
 */
#include <gtest/gtest.h>

#include "arena/level.h"
#include "arena/stage_progress_manager.h"
#include "frame/audio_player.h"
#include "frame/game_instance.h"
#include "frame/haptics_player.h"
#include "frame/stage_events_manager.h"
#include "frame_fixture.h"
#include "services/events_manager.h"

namespace {

using frame_test::FrameTest;
using frame_test::MakeCatalogue;
using frame_test::MakeConfig;
using frame_test::TestScene;

// Lists direct children only, in child order, so comparing the result also pins the order that the
// GetChild calls rely on.
std::vector<std::string> ChildNames(const engine::GameObject& o) {
    std::vector<std::string> names;
    for (engine::Transform* c : o.GetTransform().Children()) names.push_back(c->GetGameObject().Name());
    return names;
}

// Skips roots that are being destroyed: they can still be listed until the end of a frame, and
// would count a replaced object twice just after a reload.
int RootsNamed(engine::World& world, const std::string& name) {
    int n = 0;
    for (engine::GameObject* r : world.Roots())
        if (r->Name() == name && !r->IsDestroying()) ++n;
    return n;
}

TEST_F(FrameTest, FirstLoadBuildsTheSurvivingTreeAndTheStageTree) {
    // Two sections of 3 and 2 levels, repeating from section 1. The levels are named by section
    // and index, so "S0L0" is the first level of the first section.
    StartMainScene(MakeConfig(MakeCatalogue({{3}, {2}}, 1)));

    engine::GameObject* manager = World().FindByName("GameManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(ChildNames(*manager),
              (std::vector<std::string>{"AudioPlayer", "PlayerAccount", "GameInstance"}));
    EXPECT_EQ(GameManager::AudioPlayer(),
              manager->GetTransform().GetChild(0)->GetGameObject().GetComponent<AudioPlayer>());
    ASSERT_NE(GameManager::HapticsPlayer(), nullptr);
    // Both players sit on one object, which is why the list of children above has no entry for
    // haptics.
    EXPECT_EQ(&GameManager::HapticsPlayer()->GetGameObject(), &GameManager::AudioPlayer()->GetGameObject());
    EXPECT_NE(GameManager::PlayerAccount(), nullptr);
    EXPECT_NE(GameManager::GameInstance(), nullptr);
    EXPECT_NE(GameManager::GameConfig(), nullptr);

    engine::GameObject* main = World().FindByName("Main");
    ASSERT_NE(main, nullptr);
    // "Main" is a root of its own and not a child of the surviving manager, so it can go away with
    // its scene.
    EXPECT_EQ(main->GetTransform().Parent(), nullptr);
    EXPECT_EQ(ChildNames(*main),
              (std::vector<std::string>{"StageManager", "StageProgressManager", "StageEventsManager"}));
    EXPECT_NE(main->GetComponent<EventsManager>(), nullptr);
    EXPECT_EQ(&GameManager::StageManager()->GetGameObject(),
              &main->GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(&GameManager::StageProgressManager()->GetGameObject(),
              &main->GetTransform().GetChild(1)->GetGameObject());
    EXPECT_EQ(&GameManager::StageEventsManager()->GetGameObject(),
              &main->GetTransform().GetChild(2)->GetGameObject());

    // The catalogue's first level is placed and registered; the authored one is held back.
    ::Level* level = GameManager::StageProgressManager()->Level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetGameObject().Name(), "S0L0");
    EXPECT_TRUE(level->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(level->LeftRightBorderLimits(), engine::Vector2(-5, 5));
    EXPECT_EQ(level->ForwardBackwardBorderLimits(), engine::Vector2(-10, 10));
    engine::GameObject* authored = World().FindByName("Authored test level");
    ASSERT_NE(authored, nullptr);
    EXPECT_FALSE(authored->ActiveSelf());

    EXPECT_EQ(FrameRate::Current(), (FrameRateSettings{0, 300}));
}

TEST_F(FrameTest, SecondLoadKeepsProcessWideObjectsAndReplacesPerStageOnes) {
    StartMainScene(MakeConfig(MakeCatalogue({{3}, {2}}, 1)));
    Frames(1);
    // Ids are kept instead of pointers because the old stage objects will be gone by the time they
    // are compared, and an id can still be asked about through IsAlive.
    const engine::ObjectId account = GameManager::PlayerAccount()->GetGameObject().Id();
    const engine::ObjectId instance = GameManager::GameInstance()->GetGameObject().Id();
    const engine::ObjectId audio = GameManager::AudioPlayer()->GetGameObject().Id();
    const GameConfig* config = GameManager::GameConfig();
    const engine::ObjectId stage = GameManager::StageManager()->GetGameObject().Id();
    const engine::ObjectId progress = GameManager::StageProgressManager()->GetGameObject().Id();
    const engine::ObjectId events = GameManager::StageEventsManager()->GetGameObject().Id();
    const engine::ObjectId main = World().FindByName("Main")->Id();

    // The win has to come before the reload, because the new stage reads the stored level while it
    // is built. Here that takes it from S0L0 to S0L1.
    GameManager::StageManager()->WinGame();
    GameManager::StageManager()->LoadMainScene();
    Frames(1);  // the scene switches at the end of this frame

    EXPECT_EQ(GameManager::PlayerAccount()->GetGameObject().Id(), account);
    EXPECT_EQ(GameManager::GameInstance()->GetGameObject().Id(), instance);
    EXPECT_EQ(GameManager::AudioPlayer()->GetGameObject().Id(), audio);
    EXPECT_EQ(GameManager::GameConfig(), config);
    EXPECT_FALSE(World().IsAlive(stage));
    EXPECT_FALSE(World().IsAlive(progress));
    EXPECT_FALSE(World().IsAlive(events));
    EXPECT_FALSE(World().IsAlive(main));
    ASSERT_NE(GameManager::StageManager(), nullptr);
    // The old stage had ended with the win; the new one must not inherit that state.
    EXPECT_FALSE(GameManager::StageManager()->isLevelEnded());
    EXPECT_EQ(GameManager::StageManager()->GetGameObject().GetTransform().Parent()->GetGameObject().Name(),
              "Main");
    EXPECT_EQ(RootsNamed(World(), "Main"), 1);
    // The won level advanced the stored level, so the new stage plays the second one.
    EXPECT_EQ(GameManager::StageProgressManager()->Level()->GetGameObject().Name(), "S0L1");

    // The new scene's own GameManager lasts one frame; the first one stays.
    EXPECT_EQ(RootsNamed(World(), "GameManager"), 1);
    // By now the second manager must be really gone, so the count below looks at the component and
    // does not filter out objects that are being destroyed.
    Frames(1);
    int managers = 0;
    for (engine::GameObject* r : World().Roots())
        if (r->GetComponent<GameManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    // Asked again after the second manager is gone, since its end must not clear or replace what
    // the first one registered.
    EXPECT_EQ(GameManager::PlayerAccount()->GetGameObject().Id(), account);
}

TEST_F(FrameTest, StaticsAreClearedWithTheWorld) {
    StartMainScene(MakeConfig(MakeCatalogue({{1}}, 0)));
    ASSERT_NE(GameManager::StageManager(), nullptr);
    // Destroys every object in the world. The accessors are static and outlive it, so any that was
    // not cleared would point at freed memory.
    world_.reset();
    EXPECT_EQ(GameManager::GameConfig(), nullptr);
    EXPECT_EQ(GameManager::AudioPlayer(), nullptr);
    EXPECT_EQ(GameManager::HapticsPlayer(), nullptr);
    EXPECT_EQ(GameManager::PlayerAccount(), nullptr);
    EXPECT_EQ(GameManager::GameInstance(), nullptr);
    EXPECT_EQ(GameManager::StageManager(), nullptr);
    EXPECT_EQ(GameManager::StageProgressManager(), nullptr);
    EXPECT_EQ(GameManager::StageEventsManager(), nullptr);

    // A new world starts over as a first load.
    StartMainScene(MakeConfig(MakeCatalogue({{1}}, 0)));
    EXPECT_NE(GameManager::PlayerAccount(), nullptr);
    EXPECT_EQ(RootsNamed(World(), "GameManager"), 1);
}

TEST_F(FrameTest, MissingTestLevelIsReportedOutsideTheCheatScene) {
    struct Case {
        const char* scene;
        bool reported;
    };
    for (const Case& c : {Case{"MainScene", true}, Case{"CheatScene", false}}) {
        SCOPED_TRACE(c.scene);
        // Has to exist before the scene loads, because the error is logged during the build.
        engine::LogCapture log;
        world_ = std::make_unique<engine::World>();
        // The driver is built on one particular world, so a new world needs a new driver.
        driver_ = std::make_unique<engine::FixedStepDriver>(*world_);
        MainSceneSettings scene;  // no test level
        auto config = MakeConfig(MakeCatalogue({{2}}, 0));
        // The same builder is registered under both names, so the scene's name alone decides
        // whether the error is logged. Config and settings are captured by value because the world
        // keeps the builder and runs it later.
        world_->RegisterScene(c.scene,
                              [config, scene](engine::World& w) { BuildMainScene(w, config, scene); });
        world_->LoadSceneImmediate(c.scene);
        EXPECT_EQ(log.Errors(), c.reported ? std::vector<std::string>{"Test level prefab is null!!!"}
                                           : std::vector<std::string>{});
        // No level is placed, although the catalogue holds two.
        EXPECT_EQ(GameManager::StageProgressManager()->Level(), nullptr);
        EXPECT_NE(GameManager::StageManager(), nullptr);  // the stage runs without a level
        world_.reset();
    }
}

TEST_F(FrameTest, AuthoredTestLevelIsPlayedWhenTheCatalogueIsOff) {
    // Stored 4 means level 5: three levels in section 0, then the second one of section 1. The
    // catalogue would pick S1L1, so its absence at the end shows that the catalogue was not used.
    SetStoredLevel(4);
    StartMainScene(MakeConfig(MakeCatalogue({{3}, {2}}, 1)), TestScene(false));
    ::Level* level = GameManager::StageProgressManager()->Level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetGameObject().Name(), "Authored test level");
    EXPECT_TRUE(level->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(level->ArenaSize(), engine::Vector2(99, 77));
    EXPECT_EQ(World().FindByName("S1L1"), nullptr);
}

// A tutorial loss leaves the stored level where it is, so the same level is played again; the
// other three outcomes add one.
TEST_F(FrameTest, ChangeLevelNumberAdvancesExceptOnATutorialLoss) {
    struct Case {
        bool tutorial;
        bool victory;
        int advance;
    };
    for (const Case& c :
         {Case{true, false, 0}, Case{true, true, 1}, Case{false, false, 1}, Case{false, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "tutorial " << c.tutorial << " victory " << c.victory);
        // The old world goes first, so that none of its objects are alive when the storage under
        // them is replaced.
        world_.reset();
        engine::Storage::Install(std::make_unique<engine::MemoryStorage>());
        SetStoredLevel(1);
        StartMainScene(MakeConfig(MakeCatalogue({{3, c.tutorial}}, 0)));
        GameInstance& instance = *GameManager::GameInstance();
        EXPECT_EQ(instance.CurrentLevelCount(), 0);
        instance.ChangeLevelNumber(c.victory);
        EXPECT_EQ(StoredLevel(), 1 + c.advance);
        // This count rises on every call, even when the stored level stays. After two tutorial
        // losses the stored level is still 1 and the count is 2; after two wins they are 3 and 2.
        EXPECT_EQ(instance.CurrentLevelCount(), 1);
        instance.ChangeLevelNumber(c.victory);
        EXPECT_EQ(StoredLevel(), 1 + 2 * c.advance);
        EXPECT_EQ(instance.CurrentLevelCount(), 2);
    }
}

TEST_F(FrameTest, StoredLevelAtTheTopDoesNotOverflow) {
    // One more than INT_MAX would overflow a signed int, both when the level is stored and when
    // the stored value is turned into a level number. Both must stop at the top, and a level must
    // still be found.
    SetStoredLevel(INT_MAX);
    StartMainScene(MakeConfig(MakeCatalogue({{3}}, 0)));
    GameManager::GameInstance()->ChangeLevelNumber(true);
    EXPECT_EQ(StoredLevel(), INT_MAX);
    EXPECT_NE(GameManager::StageProgressManager()->Level(), nullptr);
}

TEST_F(FrameTest, PlayRandomWithOneClipAlwaysPlaysIt) {
    StartMainScene(MakeConfig(MakeCatalogue({{1}}, 0)));
    AudioPlayer& player = *GameManager::AudioPlayer();
    ASSERT_NE(player.AudioSource(), nullptr);
    const std::vector<engine::AudioClip> one{{"pop"}};
    // Twenty calls must give twenty plays, which rules out a pick that refuses to repeat the last
    // clip or sometimes lands past the end of the list.
    for (int i = 0; i < 20; ++i) player.PlayRandom(one);
    EXPECT_EQ(player.AudioSource()->PlayCount(), 20);
    EXPECT_EQ(player.AudioSource()->LastClip(), "pop");
    player.PlayRandom({});  // nothing to pick: nothing plays
    EXPECT_EQ(player.AudioSource()->PlayCount(), 20);
}

}  // namespace
