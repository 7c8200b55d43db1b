// EventsManager on a real stage: start, win, fail and restart events with the level played,
// analytics started at creation, attribution connected on the first frame and again on resume.
#include <gtest/gtest.h>

#include "frame/frame_fixture.h"
#include "services/attribution.h"
#include "services/events_manager.h"
#include "services/recording_analytics.h"

namespace {

using Analytics::ProgressionStatus;
using Parts = std::vector<std::string>;

// Only the logging check depends on this text: the same constant is configured and later searched
// for in the log.
const std::string kAttributionKey = "Z9Y8X7W6V5U4T3S2R1Q0P9O8N7M6L5K4";  // made up for the test

// Each test plays a stage of a real main scene and reads back what reached the recording SDK and
// the log. Levels are stored counting from 0 but reported counting from 1, so stored level 0
// appears as Level1 in the events.
class EventsManagerTest : public frame_test::FrameTest {
protected:
    // The level is stored before the scene is created, so the stage starts with it. After these
    // frames the start and restart hooks are in place, and a test may call StartGameplay at once.
    void Start(int storedLevel) {
        SetStoredLevel(storedLevel);
        StartMainScene(frame_test::MakeConfig(frame_test::MakeCatalogue({{5}}, 0)));
        Frames(3);  // first frame, then the one-frame wait
    }
    // Fixes the facts an end event reports, so no match has to be played out to reach them. The
    // lambda copies its arguments and outlives this call; the destructor of RecordingAnalytics
    // removes it.
    void StageCounts(int neutrals, int enemies, std::optional<int> power) {
        Analytics::AnalyticsManager::SetStageFactsSource(
            [=] { return std::optional<Analytics::StageFacts>(Analytics::StageFacts{neutrals, enemies, power}); });
    }
    std::vector<std::string> DebugLines() const {
        std::vector<std::string> out;
        // rfind from position 0 can match only at the start of the text, so this is a prefix test:
        // messages that merely contain the word are left out.
        for (const std::string& m : log.Messages(engine::LogLevel::Info))
            if (m.rfind("Send", 0) == 0) out.push_back(m);
        return out;
    }

    engine::LogCapture log;
    RecordingAnalytics analytics;
};

TEST_F(EventsManagerTest, StartsAnalyticsAndSendsTheStartWhenGameplayBegins) {
    Start(0);
    EXPECT_GE(analytics.initialized, 1);
    EXPECT_TRUE(analytics.progression.empty());
    // Loading the scene sends no progression by itself; the start event comes with this call.
    GameManager::StageManager()->StartGameplay();
    ASSERT_EQ(analytics.progression.size(), 1u);
    EXPECT_EQ(analytics.progression[0].status, ProgressionStatus::Start);
    EXPECT_EQ(analytics.progression[0].parts, Parts{"Level1"});
    EXPECT_EQ(DebugLines(), std::vector<std::string>{"SendStartEvent: Level 1;"});
}

TEST_F(EventsManagerTest, AWinAtStoredLevelZeroSendsLevelOnePlaceOneAndTheNeutrals) {
    Start(0);
    GameManager::StageManager()->StartGameplay();
    // Power 30 is reported as score 29, one less. Place is the number of enemies left plus one, so
    // 0 enemies gives Place1.
    StageCounts(7, 0, 30);
    GameManager::StageManager()->WinGame();
    ASSERT_EQ(analytics.progression.size(), 2u);
    EXPECT_EQ(analytics.progression[1].status, ProgressionStatus::Complete);
    EXPECT_EQ(analytics.progression[1].parts, (Parts{"Level1", "Place1", "Neutrals7"}));
    EXPECT_EQ(analytics.progression[1].score, 29);
    EXPECT_EQ(DebugLines().back(), "SendWinEvent: Level 1; Score 29");
    EXPECT_EQ(StoredLevel(), 1);  // advanced after the event was sent
}

TEST_F(EventsManagerTest, ALossWithFourEnemiesLeftSendsPlaceFive) {
    Start(2);
    GameManager::StageManager()->StartGameplay();
    // Place is 4 + 1 = 5, and with no power in the facts the event carries no score at all, not a
    // zero.
    StageCounts(3, 4, std::nullopt);
    GameManager::StageManager()->FailGame();
    ASSERT_EQ(analytics.progression.size(), 2u);
    EXPECT_EQ(analytics.progression[1].status, ProgressionStatus::Fail);
    EXPECT_EQ(analytics.progression[1].parts, (Parts{"Level3", "Place5", "Neutrals3"}));
    EXPECT_FALSE(analytics.progression[1].score.has_value());
    EXPECT_EQ(DebugLines().back(), "SendFailEvent: Level 3;");
}

TEST_F(EventsManagerTest, ARestartWritesOnlyItsDebugLine) {
    Start(0);
    GameManager::StageManager()->StartGameplay();
    StageCounts(0, 1, std::nullopt);
    GameManager::StageManager()->FailGame();
    // Counted after the loss, when the start and fail events are already in, so a higher number
    // later could come only from the restart.
    size_t events = analytics.EventCount();
    GameManager::StageManager()->LoadMainScene();
    EXPECT_EQ(analytics.EventCount(), events);
    ASSERT_FALSE(DebugLines().empty());
    EXPECT_EQ(DebugLines().back(), "SendRestartEvent: Level " + std::to_string(StoredLevel() + 1) + ";");
    EXPECT_EQ(DebugLines().back().back(), ';');
}

TEST_F(EventsManagerTest, AttributionConnectsOnTheFirstFrameAndAgainOnResume) {
    std::vector<std::string> actions;
    Attribution::LocalAttribution sdk([&](const std::string& action, Attribution::StoreType) { actions.push_back(action); });
    // Installed before the scene starts, because the connection is made in the first of the frames
    // that Start runs.
    Attribution::Install(&sdk);
    Attribution::SetConfiguredKey(kAttributionKey);
    Start(0);
    EXPECT_EQ(actions, std::vector<std::string>{"connect"});
    World().SetApplicationPaused(true);
    EXPECT_EQ(actions.size(), 1u);  // pausing does nothing
    World().SetApplicationPaused(false);
    EXPECT_EQ(actions, (std::vector<std::string>{"connect", "reconnect"}));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find(kAttributionKey), std::string::npos) << line.message;
    // The sdk is a local, so its pointer is taken out before the function returns. The key is
    // shared between tests as well, and the one below must begin without it.
    Attribution::Install(nullptr);
    Attribution::SetConfiguredKey({});
}

TEST_F(EventsManagerTest, WithoutAKeyAttributionOnlyWarnsOnce) {
    // Any callback fails the test: with no key there must be no connection, on the first frame or
    // on resume.
    Attribution::LocalAttribution sdk([](const std::string&, Attribution::StoreType) { ADD_FAILURE(); });
    Attribution::Install(&sdk);
    Start(0);
    World().SetApplicationPaused(true);
    World().SetApplicationPaused(false);
    size_t warnings = 0;
    for (const std::string& w : log.Warnings())
        if (w.find("attribution") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);
    Attribution::Install(nullptr);
}

// What the stage's analytics hooks have done at each point of the first frames.
TEST_F(EventsManagerTest, HooksArePlacedAtCreationThenOnTheFirstFrameThenAfterOneMore) {
    std::vector<std::string> connects;
    Attribution::LocalAttribution sdk([&](const std::string& action, Attribution::StoreType) { connects.push_back(action); });
    Attribution::Install(&sdk);
    Attribution::SetConfiguredKey(kAttributionKey);
    SetStoredLevel(4);
    // Called directly because Start would run its three frames and pass the moments checked below.
    StartMainScene(frame_test::MakeConfig(frame_test::MakeCatalogue({{9}}, 0)));
    StageManager& stage = *GameManager::StageManager();

    // Created: analytics is running and the level end is heard; attribution waits for the first frame.
    EXPECT_EQ(analytics.initialized, 1);
    EXPECT_GT(stage.OnLevelEndEvent.ListenerCount(), 0u);
    EXPECT_TRUE(connects.empty());
    // Other code may listen to the same event, so the later checks compare with this count.
    const size_t retryBefore = stage.OnRetryEvent.ListenerCount();

    Frames(1);  // first frame: attribution connects; the start and restart hooks wait one frame
    EXPECT_EQ(connects, std::vector<std::string>{"connect"});
    EXPECT_EQ(stage.OnRetryEvent.ListenerCount(), retryBefore);
    stage.StartGameplay();  // before the hook: nothing yet
    EXPECT_TRUE(analytics.progression.empty());

    Frames(1);  // the hook finds gameplay already started and sends the start at once
    ASSERT_EQ(analytics.progression.size(), 1u);
    EXPECT_EQ(analytics.progression[0].parts, Parts{"Level5"});
    EXPECT_EQ(stage.OnRetryEvent.ListenerCount(), retryBefore + 1);
    Attribution::Install(nullptr);
    Attribution::SetConfiguredKey({});
}

TEST_F(EventsManagerTest, ALevelEndedBeforeTheFirstFrameIsStillReported) {
    SetStoredLevel(1);
    StartMainScene(frame_test::MakeConfig(frame_test::MakeCatalogue({{5}}, 0)));
    StageCounts(2, 3, std::nullopt);
    // No frame has run, so the start hook is not yet in place and the fail event is the only one.
    // Stored level 1 gives Level2, and 3 enemies left give Place4.
    GameManager::StageManager()->FailGame();
    ASSERT_EQ(analytics.progression.size(), 1u);
    EXPECT_EQ(analytics.progression[0].status, ProgressionStatus::Fail);
    EXPECT_EQ(analytics.progression[0].parts, (Parts{"Level2", "Place4", "Neutrals2"}));
}

}  // namespace
