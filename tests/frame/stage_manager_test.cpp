/*
 * Drives a StageManager through a running main scene and checks which events it raises, in what
 * order, and what its listeners can see at that moment. A test starts the scene from a small
 * config, fetches the stage from GameManager, adds its listeners and then calls the stage, since
 * anything raised before the listeners are added goes unrecorded. The end-of-level event comes
 * inside WinGame or FailGame itself, while the results event waits for a later tick, so the tests
 * step the clock with Frames between checks.
 */
#include <gtest/gtest.h>

#include "frame/game_instance.h"
#include "frame_fixture.h"

namespace {

using frame_test::FrameTest;
using frame_test::MakeCatalogue;
using frame_test::MakeConfig;

// Everything the stage announces, in order, with what was true at that moment.
struct Recorder {
    std::vector<std::string> events;
    // The listeners keep a pointer to this recorder and a reference to the stage, so the recorder
    // must not be moved or destroyed while the stage can still raise events.
    void Attach(StageManager& stage) {
        stage.OnGameplayStartEvent().AddListener([this] { events.push_back("start"); });
        stage.OnLevelEndEvent.AddListener([this, &stage](bool win) {
            // State is read inside the callback, not afterwards. "end fail flags E-F level 0 frame
            // 1" therefore means: ended, not won, failed, the stored level not yet advanced, still
            // in the frame of the call.
            events.push_back(std::string("end ") + (win ? "win" : "fail") + " flags " + Flags(stage) +
                             " level " + std::to_string(StoredLevel()) + " frame " +
                             std::to_string(engine::Time::FrameCount()));
        });
        stage.OnLevelEndUIEvent.AddListener([this](bool win) {
            events.push_back(std::string("ui ") + (win ? "win" : "fail") + " level " +
                             std::to_string(StoredLevel()) + " frame " +
                             std::to_string(engine::Time::FrameCount()));
        });
        stage.OnRetryEvent.AddListener([this] { events.push_back("retry"); });
    }
    static std::string Flags(const StageManager& s) {
        return std::string(s.isLevelEnded() ? "E" : "-") + (s.isGameWin() ? "W" : "-") +
               (s.isGameFailure() ? "F" : "-");
    }
    static int StoredLevel() { return GameManager::PlayerAccount()->CurrentLevel().Value(); }
};

TEST_F(FrameTest, FailThenWinEndsTheLevelOnceAsALoss) {
    // 0.25 s to the results after a loss (15 frames), 1 s after a win.
    StartMainScene(MakeConfig(MakeCatalogue({{5}}, 0), 1.0f, 0.25f));
    StageManager& stage = *GameManager::StageManager();
    Recorder rec;
    rec.Attach(stage);
    Frames(1);  // frame 1
    stage.StartGameplay();
    stage.FailGame();
    // The loss has already settled the level, so this call must add no event, no W flag and no
    // second level advance.
    stage.WinGame();
    EXPECT_EQ(Recorder::Flags(stage), "E-F");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"start", "end fail flags E-F level 0 frame 1"}));
    EXPECT_EQ(Recorder::StoredLevel(), 1);  // advanced once, after the listeners saw 0
    EXPECT_EQ(GameManager::GameInstance()->CurrentLevelCount(), 1);

    Frames(12);  // frame 13: well before the 0.25 s
    EXPECT_EQ(rec.events.size(), 2u);
    // The loss came in frame 1 and the delay is 15 frames, so the results are due around frame 16.
    // Looking at 13 and 18 leaves room for rounding of the summed frame times.
    Frames(5);  // frame 18: just after it
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events.back().rfind("ui fail level 1 frame ", 0), 0u) << rec.events.back();
    // Two seconds, longer than the 1 s win delay too, so results queued by the ignored WinGame
    // would show up here.
    Frames(120);
    EXPECT_EQ(rec.events.size(), 3u);
    stage.FailGame();
    EXPECT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(GameManager::GameInstance()->CurrentLevelCount(), 1);
}

TEST_F(FrameTest, ZeroDelayStillShowsTheResultsOnALaterTick) {
    StartMainScene(MakeConfig(MakeCatalogue({{5}}, 0), 0.0f, 0.0f));
    StageManager& stage = *GameManager::StageManager();
    Recorder rec;
    rec.Attach(stage);
    Frames(1);
    // The level can be won without StartGameplay, which is why no "start" is expected.
    stage.WinGame();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"end win flags EW- level 0 frame 1"}));
    Frames(1);
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"end win flags EW- level 0 frame 1", "ui win level 1 frame 2"}));
}

TEST_F(FrameTest, GameplayStartActionRunsOnceWhetherGivenBeforeOrAfterTheStart) {
    StartMainScene(MakeConfig(MakeCatalogue({{1}}, 0)));
    StageManager& stage = *GameManager::StageManager();
    int before = 0, after = 0;
    // Not started yet, so the action is held back until StartGameplay runs it.
    stage.InvokeOnGameplayStartOrImmediatelyIfStarted([&before] { ++before; });
    stage.InvokeOnGameplayStartOrImmediatelyIfStarted(std::function<void()>{});  // empty: nothing, no throw
    EXPECT_EQ(before, 0);
    stage.StartGameplay();
    EXPECT_TRUE(stage.IsGameplayStarted());
    EXPECT_EQ(before, 1);
    stage.InvokeOnGameplayStartOrImmediatelyIfStarted([&after] { ++after; });
    EXPECT_EQ(after, 1);
    // The empty function is tried on the immediate path as well; calling an empty std::function
    // would throw bad_function_call.
    stage.InvokeOnGameplayStartOrImmediatelyIfStarted(std::function<void()>{});
    EXPECT_EQ(before, 1);
}

TEST_F(FrameTest, GameplayStartActionBoundToADestroyedOwnerDoesNotRun) {
    StartMainScene(MakeConfig(MakeCatalogue({{1}}, 0)));
    StageManager& stage = *GameManager::StageManager();
    struct Probe : engine::Behaviour {};
    engine::GameObject& owner = World().CreateObject("Listener");
    auto& behaviour = owner.AddComponent<Probe>();
    int runs = 0;
    stage.InvokeOnGameplayStartOrImmediatelyIfStarted(behaviour, [&runs] { ++runs; });
    World().Destroy(owner);
    // Gives the world a frame to finish the destruction, so the start finds the owner gone.
    Frames(1);
    stage.StartGameplay();
    EXPECT_EQ(runs, 0);
}

TEST_F(FrameTest, LoadMainSceneRaisesRetryOnlyAfterALoss) {
    struct Case {
        bool win;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{true, {"end"}}, Case{false, {"end", "retry"}}}) {
        SCOPED_TRACE(c.win ? "win" : "fail");
        StartMainScene(MakeConfig(MakeCatalogue({{5}}, 0)));
        StageManager* stage = GameManager::StageManager();
        // The id is kept because the stage pointer dangles once the scene is replaced, while an id
        // can still be asked about.
        const engine::ObjectId stageId = stage->GetGameObject().Id();
        std::vector<std::string> events;
        stage->OnLevelEndEvent.AddListener([&events](bool) { events.push_back("end"); });
        stage->OnRetryEvent.AddListener([&events, &stageId, this] {
            // Raised before the scene is replaced.
            events.push_back(
                World().IsAlive(stageId) && !World().Find(stageId)->IsDestroying() ? "retry" : "late retry");
        });
        if (c.win)
            stage->WinGame();
        else
            stage->FailGame();
        // The reload is only requested here; the old stage stays alive until the next frame, which
        // lets the retry listener still find it.
        stage->LoadMainScene();
        stage->LoadMainScene();  // the same reload: no second retry
        EXPECT_EQ(events, c.events);
        Frames(1);
        EXPECT_FALSE(World().IsAlive(stageId));
        EXPECT_EQ(World().ActiveSceneName(), "MainScene");
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(FrameTest, ReplacingTheSceneBeforeTheDelayDropsTheResults) {
    StartMainScene(MakeConfig(MakeCatalogue({{5}}, 0), 1.0f, 1.0f));
    StageManager& stage = *GameManager::StageManager();
    int ui = 0;
    stage.OnLevelEndUIEvent.AddListener([&ui](bool) { ++ui; });
    stage.WinGame();
    stage.LoadMainScene();
    // 120 frames are twice the 1 s delay, so results that outlived the old scene would have been
    // counted.
    Frames(120);
    EXPECT_EQ(ui, 0);
    // Fetched again because the reference above belongs to the replaced scene; the new stage
    // starts with its level not ended.
    EXPECT_FALSE(GameManager::StageManager()->isLevelEnded());
}

TEST_F(FrameTest, PauseOperationsOnlySetTheFlag) {
    StartMainScene(MakeConfig(MakeCatalogue({{1}}, 0)));
    StageManager& stage = *GameManager::StageManager();
    stage.PauseGame();
    EXPECT_TRUE(stage.isGamePaused());
    stage.UnpauseGame();
    EXPECT_FALSE(stage.isGamePaused());
    stage.PauseGame(true);
    EXPECT_TRUE(stage.isGamePaused());
    // The argument is the new state, so PauseGame(false) does the same as UnpauseGame.
    stage.PauseGame(false);
    EXPECT_FALSE(stage.isGamePaused());
}

}  // namespace
