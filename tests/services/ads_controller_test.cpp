// AdsController: the ads switch, interstitial gating by stored level, the rewarded flow and its
// pending actions, start-up, and the whole flow on the simulated network.
#include <gtest/gtest.h>

#include <memory>

#include "engine/log.h"
#include "engine/world.h"
#include "persistence/memory_store.h"
#include "persistence/player_account.h"
#include "services/ad_network.h"
#include "services/ads_controller.h"
#include "services/recording_analytics.h"

namespace {

using Analytics::AdAction;
using Analytics::AdType;

// Does exactly what it is told; its events are raised by the test.
class FakeAds final : public AdsManager {
public:
    // Keeps the callback instead of calling it, so the test decides when start-up finishes:
    // StartFake and the first test call onInitialized by hand.
    void Initialize(InitializedCallback cb) override { onInitialized = std::move(cb); }
    void SetBannerVisible(bool visible) override { banner = visible; }
    bool IsRewardedReady() const override { return rewardedReady; }
    // Counts the request and raises nothing. A request and an advert really shown are separate
    // steps, and the tests below check what holds between the two.
    void ShowInterstitial() override { ++interstitialRequests; }
    void ShowRewarded() override { ++rewardedRequests; }
    // Returns the fake's own event by reference, so a test can invoke the member directly and also
    // count who is listening to it.
    engine::Event<>& OnRewardedCompleted() override { return completed; }
    engine::Event<>& OnInterstitialShown() override { return shown; }
    void RestartInterstitialInterval() override { ++intervalRestarts; }
    std::string ShortName() const override { return "fake"; }

    InitializedCallback onInitialized;
    bool banner = false;
    // True from the start, so the reward tests reach ShowRewarded without set-up. Tests of the
    // other paths turn it off.
    bool rewardedReady = true;
    int interstitialRequests = 0;
    int rewardedRequests = 0;
    int intervalRestarts = 0;
    engine::Event<> completed;
    engine::Event<> shown;
};

// AdsController is reached through static calls, so whatever it holds would outlive a single test.
// SetUp gives it an account to ask, and TearDown takes away both the manager and the account
// source.
class AdsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& holder = world.CreateObject("PlayerAccount");
        // The last test loads a scene while account is a plain pointer into this object, so the
        // holder has to survive the load.
        world.DontDestroyOnLoad(holder);  // process-wide, as GameManager keeps it
        account = &holder.AddComponent<PlayerAccount>();
        // The lambda captures the fixture, which is gone after the test, hence the reset to
        // nullptr in TearDown.
        AdsController::SetAccountSource([this] { return account; });
    }
    void TearDown() override {
        // Runs while the fixture's members are still alive. It must also work with no manager
        // installed: the level test has already shut down in its loop, and one test never installs
        // a network.
        AdsController::Shutdown();
        AdsController::SetAccountSource(nullptr);
    }
    // Installs a fake and completes its start-up.
    FakeAds& StartFake() {
        auto fake = std::make_unique<FakeAds>();
        // Taken before the move, because the controller owns the fake afterwards. The reference is
        // good until Shutdown.
        FakeAds& ref = *fake;
        AdsController::Initialize(std::move(fake));
        ref.onInitialized(true, "");
        analytics.ads.clear();  // the banner report of the start-up
        return ref;
    }
    void SetLevel(int level) { account->CurrentLevel().SetValue(level); }
    void SetAdsEnabled(bool on) { account->IsEnabledAds().SetValue(on); }

    // Declared first and so destroyed last: the capture is in place before the world exists and
    // until after it is gone.
    engine::LogCapture log;
    MemoryStore store;
    RecordingAnalytics analytics;
    engine::World world;
    // Not owned here; the component belongs to the holder object inside world.
    PlayerAccount* account = nullptr;
};

TEST_F(AdsControllerTest, StartUpShowsTheBannerAndHooksTheNetworkEvents) {
    auto fake = std::make_unique<FakeAds>();
    FakeAds& ads = *fake;
    AdsController::Initialize(std::move(fake));
    EXPECT_FALSE(ads.banner);  // not before the network says it is ready
    // An ASSERT, because the next line calls this callback.
    ASSERT_TRUE(ads.onInitialized);
    ads.onInitialized(false, "ignored");  // the flag and the text are not examined
    EXPECT_TRUE(ads.banner);
    ASSERT_EQ(analytics.ads.size(), 1u);
    EXPECT_EQ(analytics.ads[0].action, AdAction::Show);
    EXPECT_EQ(analytics.ads[0].type, AdType::Banner);
    EXPECT_EQ(analytics.ads[0].network, "fake");
    EXPECT_EQ(analytics.ads[0].placement, "GameStart");

    ads.completed.Invoke();  // any completed rewarded advert restarts the interval
    EXPECT_EQ(ads.intervalRestarts, 1);

    // Reaches the manager as SetBannerVisible(false), seen here as the fake's banner flag
    // dropping.
    AdsController::TryHideBanner();
    EXPECT_FALSE(ads.banner);

    // The second fake is not taken over, so Manager still returns the first one and the reference
    // ads stays valid.
    AdsController::Initialize(std::make_unique<FakeAds>());  // once only
    EXPECT_EQ(AdsController::Manager(), &ads);
}

TEST_F(AdsControllerTest, AdsSwitchedOffGrantAtOnceAndShowNoInterstitial) {
    FakeAds& ads = StartFake();
    SetAdsEnabled(false);
    // Level 10 is above the threshold of 3, so only the ads switch can hold back the interstitial
    // requested below.
    SetLevel(10);
    int success = 0, dismiss = 0;
    ads.rewardedReady = false;  // availability does not matter when ads are off
    // The reward is granted inside the call itself: success has run by the time it returns true,
    // and the network is never asked.
    EXPECT_TRUE(AdsController::TryShowReward("win_bar", [&] { ++success; }, [&] { ++dismiss; }));
    EXPECT_EQ(success, 1);
    EXPECT_EQ(dismiss, 0);
    EXPECT_EQ(ads.rewardedRequests, 0);
    EXPECT_TRUE(AdsController::TryShowReward("win_bar", nullptr, nullptr));  // no action given: still true

    AdsController::TryShowInterstitial("Shop");
    EXPECT_EQ(ads.interstitialRequests, 0);
    EXPECT_FALSE(AdsController::HasPendingInterstitialAction());
    EXPECT_EQ(analytics.EventCount(), 0u);
    // Both attempts are logged although no advert was requested, so the lines record the attempt
    // and not its outcome.
    EXPECT_TRUE(log.Contains("Tried to show reward: win_bar"));
    EXPECT_TRUE(log.Contains("Tried to show interstitial: Shop"));
}

// Levels 2 and 3 sit on either side of the threshold: 2 gives no request and nothing pending, 3
// gives one request and one pending action. 0 and 40 check that nothing changes further out.
TEST_F(AdsControllerTest, InterstitialsStartFromStoredLevelThree) {
    struct Case {
        int storedLevel;
        int requests;
    };
    for (Case c : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{40, 1}}) {
        FakeAds& ads = StartFake();
        SetLevel(c.storedLevel);
        // Start-up and the level change may write lines of their own, and the next check compares
        // the complete list of info messages.
        log.Clear();
        AdsController::TryShowInterstitial("Shop");
        EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{"Tried to show interstitial: Shop"})
            << "level " << c.storedLevel;
        EXPECT_EQ(ads.interstitialRequests, c.requests) << "level " << c.storedLevel;
        // An action is pending exactly when the network was asked; a refused attempt must leave
        // nothing behind for a later shown event to run.
        EXPECT_EQ(AdsController::HasPendingInterstitialAction(), c.requests == 1);
        // Initialize takes a manager only once. Without this shutdown the next round's StartFake
        // would offer its fake to a controller that keeps the old one, and the returned reference
        // would not be to the manager in use.
        AdsController::Shutdown();
    }
}

TEST_F(AdsControllerTest, AShownInterstitialReportsItsPlacementOnce) {
    FakeAds& ads = StartFake();
    SetLevel(3);
    // The placement is kept in the pending action until the network raises shown; only then does
    // it go out in the report.
    AdsController::TryShowInterstitial("LeaderboardNext");
    EXPECT_TRUE(analytics.ads.empty());  // not before the network says it was shown
    ads.shown.Invoke();
    ASSERT_EQ(analytics.ads.size(), 1u);
    EXPECT_EQ(analytics.ads[0].type, AdType::Interstitial);
    EXPECT_EQ(analytics.ads[0].action, AdAction::Show);
    EXPECT_EQ(analytics.ads[0].placement, "LeaderboardNext");
    EXPECT_FALSE(AdsController::HasPendingInterstitialAction());
    ads.shown.Invoke();  // cleared after running
    EXPECT_EQ(analytics.ads.size(), 1u);
}

TEST_F(AdsControllerTest, AnInterstitialNotShownStaysPendingUntilTheNextRequestReplacesIt) {
    FakeAds& ads = StartFake();
    SetLevel(5);
    AdsController::TryShowInterstitial("Shop");  // the network shows nothing
    EXPECT_TRUE(AdsController::HasPendingInterstitialAction());
    // There is room for one pending interstitial action. This request replaces the one for Shop,
    // so the single shown event below yields one report, for PerformanceNext.
    AdsController::TryShowInterstitial("PerformanceNext");
    ads.shown.Invoke();
    ASSERT_EQ(analytics.ads.size(), 1u);
    EXPECT_EQ(analytics.ads[0].placement, "PerformanceNext");
}

TEST_F(AdsControllerTest, NoAdvertReadyRunsTheDismissActionOrNothing) {
    FakeAds& ads = StartFake();
    ads.rewardedReady = false;
    int success = 0, dismiss = 0;
    // With no advert ready the call returns false and runs dismiss before returning. The success
    // action is dropped, not queued.
    EXPECT_FALSE(AdsController::TryShowReward("start_upgrades", [&] { ++success; }, [&] { ++dismiss; }));
    EXPECT_EQ(dismiss, 1);

    EXPECT_FALSE(AdsController::TryShowReward("start_upgrades", [&] { ++success; }, nullptr));
    EXPECT_EQ(success, 0);
    EXPECT_EQ(dismiss, 1);
    EXPECT_EQ(ads.rewardedRequests, 0);
    // Neither a pending action nor a listener may remain, or the next completed advert would pay
    // out a reward that was refused here.
    EXPECT_EQ(AdsController::PendingRewardActionCount(), 0u);
    EXPECT_EQ(ads.completed.ListenerCount(), 1u);  // the interval listener only
    EXPECT_EQ(analytics.EventCount(), 0u);
    ads.completed.Invoke();
    EXPECT_EQ(success, 0);
}

TEST_F(AdsControllerTest, AWatchedRewardRunsTheSuccessThenTheReport) {
    FakeAds& ads = StartFake();
    // Each entry holds the number of reports already recorded when the success action ran, so
    // "success:0" proves that the action came before its own report.
    std::vector<std::string> order;
    int dismiss = 0;
    EXPECT_TRUE(AdsController::TryShowReward(
        "reward_power", [&] { order.push_back("success:" + std::to_string(analytics.ads.size())); },
        [&] { ++dismiss; }));
    EXPECT_EQ(ads.rewardedRequests, 1);
    EXPECT_TRUE(order.empty());  // not before the advert has been watched
    // Cleared so that "Success reward" can only come from the completion.
    log.Clear();
    ads.completed.Invoke();
    EXPECT_EQ(order, std::vector<std::string>{"success:0"});  // the caller's action runs first
    ASSERT_EQ(analytics.ads.size(), 1u);
    EXPECT_EQ(analytics.ads[0].action, AdAction::RewardReceived);
    EXPECT_EQ(analytics.ads[0].type, AdType::RewardedVideo);
    EXPECT_EQ(analytics.ads[0].placement, "reward_power");
    EXPECT_TRUE(log.Contains("Success reward"));
    EXPECT_EQ(dismiss, 0);
    EXPECT_EQ(ads.intervalRestarts, 1);

    ads.completed.Invoke();  // unsubscribed: a later completion runs nothing again
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(analytics.ads.size(), 1u);
    EXPECT_EQ(ads.completed.ListenerCount(), 1u);
}

TEST_F(AdsControllerTest, TwoRequestsBeforeOneCompletionRunEachActionOnce) {
    FakeAds& ads = StartFake();
    int first = 0, second = 0;
    EXPECT_TRUE(AdsController::TryShowReward("win_bar", [&] { ++first; }, nullptr));
    EXPECT_TRUE(AdsController::TryShowReward("start_upgrades", [&] { ++second; }, nullptr));
    // Each request queues two actions, the caller's success and the report for its placement: 2
    // requests x 2 = 4.
    EXPECT_EQ(AdsController::PendingRewardActionCount(), 4u);
    // The second request must not subscribe again; one listener runs the complete batch.
    EXPECT_EQ(ads.completed.ListenerCount(), 2u);  // the interval listener and one success listener
    log.Clear();
    ads.completed.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    ASSERT_EQ(analytics.ads.size(), 2u);
    EXPECT_EQ(analytics.ads[0].placement, "win_bar");
    EXPECT_EQ(analytics.ads[1].placement, "start_upgrades");
    // One completion writes one line, however many requests it settles.
    EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{"Success reward"});
}

TEST_F(AdsControllerTest, ARewardClosedEarlyKeepsItsActionsForTheNextCompletion) {
    FakeAds& ads = StartFake();
    int success = 0;
    AdsController::TryShowReward("win_bar", [&] { ++success; }, nullptr);
    // Closed early: the network raises nothing.
    EXPECT_EQ(AdsController::PendingRewardActionCount(), 2u);
    // No success action this time, but the request still adds its report. The completion then
    // settles both requests: success runs once and two reports go out.
    AdsController::TryShowReward("win_bar", nullptr, nullptr);
    ads.completed.Invoke();
    EXPECT_EQ(success, 1);
    EXPECT_EQ(analytics.ads.size(), 2u);
}

TEST_F(AdsControllerTest, ASuccessActionMayStartTheNextRewardedFlow) {
    FakeAds& ads = StartFake();
    int second = 0;
    // The inner request arrives while the outer batch is being run. Its actions must wait for the
    // next completion, so the batch in progress has to be kept apart from the list that new
    // requests join.
    AdsController::TryShowReward("win_bar", [&] { AdsController::TryShowReward("win_bar", [&] { ++second; }, nullptr); },
                                 nullptr);
    ads.completed.Invoke();
    EXPECT_EQ(second, 0);
    // The inner success and its report; nothing of the outer request is left.
    EXPECT_EQ(AdsController::PendingRewardActionCount(), 2u);
    ads.completed.Invoke();
    EXPECT_EQ(second, 1);
}

TEST_F(AdsControllerTest, OffersAreReportedAndLogged) {
    StartFake();
    AdsController::OnRewardAddOffer("win_bar");
    ASSERT_EQ(analytics.ads.size(), 1u);
    // An offer counts as Show for a rewarded video, while a watched one is reported as
    // RewardReceived.
    EXPECT_EQ(analytics.ads[0].action, AdAction::Show);
    EXPECT_EQ(analytics.ads[0].type, AdType::RewardedVideo);
    EXPECT_EQ(analytics.ads[0].placement, "win_bar");
    EXPECT_TRUE(log.Contains("Reward offer: win_bar"));
}

// StartFake is not called, so the controller has no manager. A reward request then behaves as if
// no advert were ready: false, and dismiss runs.
TEST_F(AdsControllerTest, BeforeAnyNetworkNothingIsReadyAndNothingBreaks) {
    int dismiss = 0;
    EXPECT_FALSE(AdsController::IsRewardAvailable());
    EXPECT_FALSE(AdsController::TryShowReward("win_bar", nullptr, [&] { ++dismiss; }));
    EXPECT_EQ(dismiss, 1);
    // High enough for interstitials, so the level is not what stops the request below.
    SetLevel(5);
    AdsController::TryShowInterstitial("Shop");
    AdsController::TryShowBanner();
    EXPECT_EQ(analytics.EventCount(), 0u);
}

// The whole flow on the simulated network, time driven by the world.
TEST_F(AdsControllerTest, RewardedFlowOnTheSimulatedNetwork) {
    world.RegisterScene("A", [](engine::World&) {});
    world.LoadSceneImmediate("A");
    AdNetworkSettings s;
    // The waits below each run a tenth of a second past these times. The first is 1.6 s, against
    // initDelay plus loadTime = 0.5 + 1 = 1.5 s.
    s.initDelay = 0.5f;
    s.fillRate = 1;
    s.loadTime = 1;
    s.rewardedDuration = 3;
    s.interstitialDuration = 2;
    s.interstitialInterval = 10;
    // Shared between the test and Forward, so the test can still read the overlay after the
    // controller has taken the manager.
    auto network = std::make_shared<AdNetwork>(s);
    network->AttachClock(world);
    struct Forward final : AdsManager {  // the controller owns its manager; the test keeps the network
        std::shared_ptr<AdNetwork> n;
        void Initialize(InitializedCallback cb) override { n->Initialize(std::move(cb)); }
        void SetBannerVisible(bool v) override { n->SetBannerVisible(v); }
        bool IsRewardedReady() const override { return n->IsRewardedReady(); }
        void ShowInterstitial() override { n->ShowInterstitial(); }
        void ShowRewarded() override { n->ShowRewarded(); }
        engine::Event<>& OnRewardedCompleted() override { return n->OnRewardedCompleted(); }
        engine::Event<>& OnInterstitialShown() override { return n->OnInterstitialShown(); }
        void RestartInterstitialInterval() override { n->RestartInterstitialInterval(); }
        std::string ShortName() const override { return n->ShortName(); }
    };
    auto forward = std::make_unique<Forward>();
    forward->n = network;
    AdsController::Initialize(std::move(forward));
    engine::FixedStepDriver driver(world);

    int success = 0, dismiss = 0;
    // No time has passed yet, so the network has no advert. This refusal is the single dismiss
    // counted further down.
    EXPECT_FALSE(AdsController::TryShowReward("win_bar", [&] { ++success; }, [&] { ++dismiss; }));  // starting
    driver.Seconds(1.6);
    EXPECT_TRUE(network->Overlay().bannerVisible);
    ASSERT_TRUE(AdsController::IsRewardAvailable());
    EXPECT_TRUE(AdsController::TryShowReward("win_bar", [&] { ++success; }, [&] { ++dismiss; }));
    // Longer than the rewardedDuration of 3 s, so the advert runs to its end.
    driver.Seconds(3.1);
    EXPECT_EQ(success, 1);
    // Still the one from the refused first request; a watched advert adds none.
    EXPECT_EQ(dismiss, 1);

    // Right after a rewarded advert the interval holds interstitials back.
    SetLevel(3);
    // About 1.2 s have now passed since the rewarded advert ended: longer than the load time of 1
    // s, well short of the interval of 10 s.
    driver.Seconds(1.1);
    AdsController::TryShowInterstitial("Shop");
    EXPECT_FALSE(network->Overlay().Showing());
    // Brings the time since the rewarded advert to about 11.2 s, past the interval, so the same
    // request now gets its overlay.
    driver.Seconds(10);
    AdsController::TryShowInterstitial("Shop");
    EXPECT_EQ(network->Overlay().kind, AdOverlay::Kind::Interstitial);
    driver.Seconds(2.1);
    // An ASSERT, since back() on an empty vector is undefined.
    ASSERT_FALSE(analytics.ads.empty());
    EXPECT_EQ(analytics.ads.back().type, AdType::Interstitial);
    EXPECT_EQ(analytics.ads.back().network, "simulated");
}

}  // namespace
