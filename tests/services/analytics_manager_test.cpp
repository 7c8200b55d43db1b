// AnalyticsManager: the event parts as plain decimal integers, the debug lines, the stage counts a
// win and a loss report, and the advertisement and design events.
#include <gtest/gtest.h>

#include <climits>

#include "engine/log.h"
#include "services/analytics_manager.h"
#include "services/recording_analytics.h"

namespace {

using Analytics::AnalyticsManager;
using Analytics::ProgressionStatus;
using Analytics::StageFacts;

using Parts = std::vector<std::string>;

// Sets what the manager will be told about the stage. The values are captured by copy, so the
// source stays usable after this function returns. An empty power stands for a stage without a
// player.
void Facts(int neutrals, int enemies, std::optional<int> power) {
    AnalyticsManager::SetStageFactsSource([=] { return std::optional<StageFacts>(StageFacts{neutrals, enemies, power}); });
}

TEST(AnalyticsManagerTest, ProgressionEventsAndTheirDebugLines) {
    struct Case {
        const char* name;
        // The start, win and fail senders share this signature, so one loop can run them all.
        // Restart also takes a score and has its own test.
        void (*send)(int);
        int level;
        int neutrals, enemies;
        std::optional<int> power;
        ProgressionStatus status;
        // The place is the number of enemies left plus one: a loss with 4 enemies gives Place5, a
        // win with 0 gives Place1. A start event carries only its level.
        Parts parts;
        // The score is the player's power minus one, so power 42 gives 41. Only a win carries it:
        // the start row has power 5 and still expects none.
        std::optional<int> score;
        const char* debugLine;
    };
    // The large values check two limits. 1000000 must come out without digit grouping, and INT_MAX
    // enemies must stay at Place2147483647, because adding one would overflow an int.
    const Case cases[] = {
        {"start", AnalyticsManager::SendStartEvent, 1, 0, 0, 5, ProgressionStatus::Start, {"Level1"}, std::nullopt,
         "SendStartEvent: Level 1;"},
        {"win at stored level 0", AnalyticsManager::SendWinEvent, 1, 12, 0, 42, ProgressionStatus::Complete,
         {"Level1", "Place1", "Neutrals12"}, 41, "SendWinEvent: Level 1; Score 41"},
        {"loss with four enemies", AnalyticsManager::SendFailEvent, 7, 3, 4, std::nullopt, ProgressionStatus::Fail,
         {"Level7", "Place5", "Neutrals3"}, std::nullopt, "SendFailEvent: Level 7;"},
        {"big numbers stay plain", AnalyticsManager::SendWinEvent, 12345, 1000000, 0, 1000000,
         ProgressionStatus::Complete, {"Level12345", "Place1", "Neutrals1000000"}, 999999,
         "SendWinEvent: Level 12345; Score 999999"},
        {"counts at the top do not wrap", AnalyticsManager::SendFailEvent, INT_MAX, 0, INT_MAX, std::nullopt,
         ProgressionStatus::Fail, {"Level2147483647", "Place2147483647", "Neutrals0"}, std::nullopt,
         "SendFailEvent: Level 2147483647;"},
        {"win without a player sends no score", AnalyticsManager::SendWinEvent, 2, 0, 0, std::nullopt,
         ProgressionStatus::Complete, {"Level2", "Place1", "Neutrals0"}, std::nullopt, "SendWinEvent: Level 2;"},
    };
    for (const Case& c : cases) {
        // Log and recorder are new for each row, so the counts below belong to that row alone.
        // Constructing the recorder is enough for it to receive the events.
        engine::LogCapture log;
        RecordingAnalytics sdk;
        Facts(c.neutrals, c.enemies, c.power);
        c.send(c.level);
        ASSERT_EQ(sdk.progression.size(), 1u) << c.name;
        EXPECT_EQ(sdk.progression[0].status, c.status) << c.name;
        EXPECT_EQ(sdk.progression[0].parts, c.parts) << c.name;
        EXPECT_EQ(sdk.progression[0].score, c.score) << c.name;
        // Compares the complete list: one line per event. Without a score the line ends at the
        // semicolon after the level.
        EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{c.debugLine}) << c.name;
        EXPECT_TRUE(log.Errors().empty()) << c.name;
    }
}

TEST(AnalyticsManagerTest, RestartWritesOnlyItsDebugLine) {
    engine::LogCapture log;
    RecordingAnalytics sdk;
    AnalyticsManager::SendRestartEvent(4);
    // The optional second argument only extends the debug line; a restart sends nothing to the
    // SDK.
    AnalyticsManager::SendRestartEvent(4, 17);
    EXPECT_EQ(sdk.EventCount(), 0u);
    EXPECT_EQ(log.Messages(engine::LogLevel::Info),
              (std::vector<std::string>{"SendRestartEvent: Level 4;", "SendRestartEvent: Level 4; Score 17"}));
}

TEST(AnalyticsManagerTest, WithoutAStageTheEventStillGoesOutWithZeros) {
    engine::LogCapture log;
    RecordingAnalytics sdk;
    // No stage facts are set here. Missing facts count as 0 neutrals and 0 enemies, so the place
    // is 0 + 1 = 1. The gap is logged as one error, but the event is not held back.
    AnalyticsManager::SendFailEvent(3);
    ASSERT_EQ(sdk.progression.size(), 1u);
    EXPECT_EQ(sdk.progression[0].parts, (Parts{"Level3", "Place1", "Neutrals0"}));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(AnalyticsManagerTest, AdvertisementAndDesignEvents) {
    engine::LogCapture log;
    RecordingAnalytics sdk;
    // Set once and then attached to each advertisement event, which is why the senders below take
    // no network.
    AnalyticsManager::SetAdNetworkName("simulated");
    AnalyticsManager::SendOnBannerAdShown();
    AnalyticsManager::SendOnInterstitialAdShown("Shop");
    AnalyticsManager::SendOnRewardAdOffer("win_bar");
    AnalyticsManager::SendOnRewardAdReceived("reward_power");
    using Analytics::AdAction;
    using Analytics::AdType;
    struct Want {
        AdAction action;
        AdType type;
        const char* placement;
    };
    // In the order of the calls above. The banner sender takes no placement; its "GameStart" is
    // fixed.
    const Want want[] = {{AdAction::Show, AdType::Banner, "GameStart"},
                         {AdAction::Show, AdType::Interstitial, "Shop"},
                         {AdAction::Show, AdType::RewardedVideo, "win_bar"},
                         {AdAction::RewardReceived, AdType::RewardedVideo, "reward_power"}};
    // An ASSERT, because the loop indexes both lists by the same i.
    ASSERT_EQ(sdk.ads.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(sdk.ads[i].action, want[i].action) << i;
        EXPECT_EQ(sdk.ads[i].type, want[i].type) << i;
        EXPECT_EQ(sdk.ads[i].placement, want[i].placement) << i;
        EXPECT_EQ(sdk.ads[i].network, "simulated") << i;
    }
    // Of the four senders only the offer writes a line.
    EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{"Reward offer: win_bar"});

    AnalyticsManager::SendOnRateUsEvent(4);
    // The second argument leads the event name: ("Money", "upgrade") becomes "upgrade: Money".
    // Purchases carry no value, unlike the rating, which is sent as a number.
    AnalyticsManager::SendBuyEvent("Money", "upgrade");
    AnalyticsManager::SendBuyEvent("Money", "skin");
    ASSERT_EQ(sdk.design.size(), 3u);
    EXPECT_EQ(sdk.design[0].name, "RateUs");
    EXPECT_EQ(sdk.design[0].value, 4.0);
    EXPECT_EQ(sdk.design[1].name, "upgrade: Money");
    EXPECT_FALSE(sdk.design[1].value.has_value());
    EXPECT_EQ(sdk.design[2].name, "skin: Money");
}

TEST(AnalyticsManagerTest, NoSdkInstalledDropsEventsButKeepsTheDebugLine) {
    engine::LogCapture log;
    // Takes the SDK away. The senders must then do without one, and the start event's debug line
    // must not depend on it. The banner and rating senders write no line either way.
    AnalyticsManager::Install(nullptr);
    AnalyticsManager::SendStartEvent(1);
    AnalyticsManager::SendOnBannerAdShown();
    AnalyticsManager::SendOnRateUsEvent(5);
    EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{"SendStartEvent: Level 1;"});
}

}  // namespace
