// The simulated ad network: start-up delay, loading and fill, showing and closing, the interval
// between interstitials, the headless viewer and its own random sequence. Time is driven by a World
// stepped at a fixed 1/60 s.
#include <gtest/gtest.h>

#include <memory>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "services/ad_network.h"

namespace {

// Round, fixed timings that the tests count against: with every load filled, both slots are ready
// at 0.5 + 1.0 = 1.5 s. Tests change single fields of this before building a Rig.
AdNetworkSettings Quick() {
    AdNetworkSettings s;
    s.initDelay = 0.5f;
    s.fillRate = 1.0f;
    s.loadTime = 1.0f;
    s.interstitialDuration = 2.0f;
    s.rewardedDuration = 3.0f;
    s.interstitialInterval = 10.0f;
    s.seed = 42;
    return s;
}

// A world with one empty scene, a network clocked by it, and counters for what the network raises.
// The listeners keep a pointer to the Rig, so it must stay where it was built and not be copied or
// moved.
struct Rig {
    explicit Rig(AdNetworkSettings s = Quick()) : network(std::make_shared<AdNetwork>(s)), driver(world) {
        world.RegisterScene("A", [](engine::World&) {});
        world.LoadSceneImmediate("A");
        network->AttachClock(world);
        network->OnRewardedCompleted().AddListener([this] { ++rewardedCompleted; });
        network->OnInterstitialShown().AddListener([this] { ++interstitialShown; });
    }
    // Starts the network and lets both slots load.
    void StartAndLoad() {
        // With the quick settings this runs 0.5 + 1.0 + 0.05 = 1.55 s. The extra 0.05 is three
        // steps, enough to absorb rounding at both deadlines. A fill rate below 1 can still leave
        // a slot empty afterwards.
        network->Initialize([this](bool, const std::string&) { ++initialized; });
        driver.Seconds(network->Settings().initDelay + network->Settings().loadTime + 0.05);
    }

    // Members are built in this order and destroyed in reverse: the log captures warnings from the
    // start, and the world exists before the driver that steps it and outlives it.
    engine::LogCapture log;
    engine::World world;
    std::shared_ptr<AdNetwork> network;
    engine::FixedStepDriver driver;
    int initialized = 0;
    int rewardedCompleted = 0;
    int interstitialShown = 0;
};

TEST(AdNetworkTest, InitialisesAfterItsDelayThenLoads) {
    Rig rig;
    rig.network->Initialize([&](bool success, const std::string& error) {
        EXPECT_TRUE(success);
        EXPECT_EQ(error, "");
        ++rig.initialized;
    });
    rig.driver.Seconds(0.4);
    EXPECT_EQ(rig.initialized, 0);
    EXPECT_FALSE(rig.network->IsRewardedReady());
    rig.driver.Seconds(0.15);
    EXPECT_EQ(rig.initialized, 1);
    EXPECT_FALSE(rig.network->IsRewardedReady());  // still loading
    rig.driver.Seconds(1.0);
    EXPECT_TRUE(rig.network->IsRewardedReady());
    EXPECT_TRUE(rig.network->IsInterstitialReady());
    rig.driver.Seconds(5);
    EXPECT_EQ(rig.initialized, 1);  // the callback runs once

    // A second Initialize is ignored: its callback does not run, even after waiting longer than
    // the start-up delay, and it leaves one warning.
    rig.network->Initialize([&](bool, const std::string&) { ++rig.initialized; });
    rig.driver.Seconds(1);
    EXPECT_EQ(rig.initialized, 1);
    EXPECT_EQ(rig.log.Warnings().size(), 1u);
}

// Initialize is not called here, so all three requests must be dropped without raising an advert
// or the banner.
TEST(AdNetworkTest, NothingIsShownBeforeInitialisation) {
    Rig rig;
    rig.network->ShowRewarded();
    rig.network->ShowInterstitial();
    rig.network->SetBannerVisible(true);
    EXPECT_FALSE(rig.network->Overlay().Showing());
    EXPECT_FALSE(rig.network->Overlay().bannerVisible);
}

TEST(AdNetworkTest, BannerShowsAndHides) {
    Rig rig;
    rig.StartAndLoad();
    rig.network->SetBannerVisible(true);
    EXPECT_TRUE(rig.network->Overlay().bannerVisible);
    rig.network->SetBannerVisible(false);
    EXPECT_FALSE(rig.network->Overlay().bannerVisible);
}

TEST(AdNetworkTest, RewardedWatchedToTheEndCompletesOnce) {
    Rig rig;
    rig.StartAndLoad();
    rig.network->ShowRewarded();
    ASSERT_EQ(rig.network->Overlay().kind, AdOverlay::Kind::Rewarded);
    // Read before any step is taken, so the countdown still holds the full duration.
    EXPECT_FLOAT_EQ(rig.network->Overlay().secondsLeft, 3.0f);
    EXPECT_FALSE(rig.network->IsRewardedReady());  // on screen, not ready for another
    rig.driver.Seconds(1.0);
    // The tolerance is a little more than one step, 1/60 s or about 0.017.
    EXPECT_NEAR(rig.network->Overlay().secondsLeft, 2.0f, 0.02f);
    // 1.0 + 1.9 = 2.9 s is just short of the 3 s advert, and the next 0.15 s takes it to 3.05 s,
    // past the end.
    rig.driver.Seconds(1.9);
    EXPECT_EQ(rig.rewardedCompleted, 0);
    rig.driver.Seconds(0.15);
    EXPECT_EQ(rig.rewardedCompleted, 1);
    EXPECT_FALSE(rig.network->Overlay().Showing());
    rig.network->Close();  // nothing on screen: harmless
    EXPECT_EQ(rig.rewardedCompleted, 1);
    // The slot loads again.
    EXPECT_FALSE(rig.network->IsRewardedReady());
    // Reloading starts when the advert leaves the screen and takes the 1 s load time again.
    rig.driver.Seconds(1.05);
    EXPECT_TRUE(rig.network->IsRewardedReady());
}

TEST(AdNetworkTest, RewardedClosedEarlyRaisesNothing) {
    Rig rig;
    rig.StartAndLoad();
    rig.network->ShowRewarded();
    rig.driver.Seconds(1.0);
    rig.network->Close();
    EXPECT_FALSE(rig.network->Overlay().Showing());
    // Ten seconds cover both the rest of the advert and a reload, so a reward raised late would be
    // counted here.
    rig.driver.Seconds(10);
    EXPECT_EQ(rig.rewardedCompleted, 0);
    EXPECT_TRUE(rig.network->IsRewardedReady());  // reloaded meanwhile
}

// Unlike a rewarded advert, an interstitial counts as shown even when it is closed early: once
// after its full 2 s, and once in a second rig closed at 0.5 s.
TEST(AdNetworkTest, InterstitialIsShownAtItsEndOrWhenClosed) {
    Rig rig;
    rig.StartAndLoad();
    rig.network->ShowInterstitial();
    ASSERT_EQ(rig.network->Overlay().kind, AdOverlay::Kind::Interstitial);
    rig.driver.Seconds(1.9);
    EXPECT_EQ(rig.interstitialShown, 0);
    rig.driver.Seconds(0.15);
    EXPECT_EQ(rig.interstitialShown, 1);

    Rig closed;
    closed.StartAndLoad();
    closed.network->ShowInterstitial();
    closed.driver.Seconds(0.5);
    closed.network->Close();
    EXPECT_EQ(closed.interstitialShown, 1);
}

// Being loaded and being allowed are separate: the slot reports ready while the interval still
// makes ShowInterstitial do nothing.
TEST(AdNetworkTest, InterstitialsKeepTheirIntervalAndARewardedRestartsIt) {
    Rig rig;
    rig.StartAndLoad();
    rig.network->ShowInterstitial();
    rig.driver.Seconds(2.05);
    ASSERT_EQ(rig.interstitialShown, 1);
    rig.driver.Seconds(5);  // loaded again, but only 5 of the 10 seconds have passed
    ASSERT_TRUE(rig.network->IsInterstitialReady());
    rig.network->ShowInterstitial();
    EXPECT_FALSE(rig.network->Overlay().Showing());
    // By now more than 10 s have passed since the first advert ended, 0.05 + 5 + 5.05, so without
    // the restart on the next line the advert would be allowed.
    rig.driver.Seconds(5.05);
    rig.network->RestartInterstitialInterval();  // as a completed rewarded advert does
    rig.network->ShowInterstitial();
    EXPECT_FALSE(rig.network->Overlay().Showing());
    // A full interval counted from the restart, plus a little for rounding.
    rig.driver.Seconds(10.05);
    rig.network->ShowInterstitial();
    EXPECT_EQ(rig.network->Overlay().kind, AdOverlay::Kind::Interstitial);
}

TEST(AdNetworkTest, OneAdvertOnScreenAtATime) {
    Rig rig;
    rig.StartAndLoad();
    rig.network->ShowRewarded();
    // The request is dropped, not queued, and does not use up the loaded interstitial.
    rig.network->ShowInterstitial();
    EXPECT_EQ(rig.network->Overlay().kind, AdOverlay::Kind::Rewarded);
    EXPECT_TRUE(rig.network->IsInterstitialReady());  // still waiting for its turn
}

// The two ends of the range are certain: at 0 no retry within 30 s may succeed, at 1 the first
// load does.
TEST(AdNetworkTest, FillRateDecidesEachLoad) {
    struct Case {
        float fill;
        bool everReady;
    };
    for (Case c : {Case{0.0f, false}, Case{1.0f, true}}) {
        AdNetworkSettings s = Quick();
        s.fillRate = c.fill;
        Rig rig(s);
        rig.StartAndLoad();
        rig.driver.Seconds(30);
        EXPECT_EQ(rig.network->IsRewardedReady(), c.everReady) << "fill " << c.fill;
        EXPECT_EQ(rig.network->IsInterstitialReady(), c.everReady) << "fill " << c.fill;
    }
    // A middling fill: some loads miss, so readiness comes later than the first load for some seeds,
    // and every load ends ready eventually.
    AdNetworkSettings s = Quick();
    s.fillRate = 0.5f;
    int missedFirstLoad = 0;
    // The seeds are fixed, so the result is the same on every run. At a fill of one half some of
    // the 20 first loads must miss and some must hit, and 30 s leave room for enough retries that
    // each seed ends ready.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        s.seed = seed;
        Rig rig(s);
        rig.StartAndLoad();
        if (!rig.network->IsRewardedReady()) ++missedFirstLoad;
        rig.driver.Seconds(30);
        EXPECT_TRUE(rig.network->IsRewardedReady()) << "seed " << seed;
    }
    EXPECT_GT(missedFirstLoad, 0);
    EXPECT_LT(missedFirstLoad, 20);
}

TEST(AdNetworkTest, UsesItsOwnRandomSequence) {
    // The shared generator is seeded before the network exists, and the expected value is the
    // first draw of a separate generator with the same seed. One draw by the network from the
    // shared one would shift the sequence and fail the last line.
    engine::Rng().Seed(99);
    uint32_t expected = engine::Random(99).NextU32();
    AdNetworkSettings s = Quick();
    // A middling fill makes the outcome of a load depend on chance, so the network really needs
    // random numbers during the run.
    s.fillRate = 0.5f;
    Rig rig(s);
    rig.StartAndLoad();
    rig.driver.Seconds(10);
    EXPECT_EQ(engine::Rng().NextU32(), expected);
}

TEST(AdNetworkTest, HeadlessViewerWatchesOrClosesAsSet) {
    // The expected count also tells which viewer is still watching: after 1.1 s the early closer,
    // set to 1 s, has left, while the other has almost 2 of the 3 seconds to go.
    struct Case {
        AdNetworkSettings::HeadlessViewer viewer;
        int completed;
    };
    for (Case c : {Case{AdNetworkSettings::HeadlessViewer::WatchToEnd, 1},
                   Case{AdNetworkSettings::HeadlessViewer::CloseEarly, 0}}) {
        AdNetworkSettings s = Quick();
        s.headlessViewer = c.viewer;
        s.headlessCloseAfter = 1.0f;
        Rig rig(s);
        rig.network->SetHeadless(true);
        rig.StartAndLoad();
        rig.network->ShowRewarded();
        rig.driver.Seconds(1.1);
        EXPECT_EQ(rig.network->Overlay().Showing(), c.completed == 1);
        rig.driver.Seconds(3);
        EXPECT_EQ(rig.rewardedCompleted, c.completed);
    }
    // In the window the player closes it: no viewer acts.
    AdNetworkSettings s = Quick();
    // SetHeadless is not called on this rig, so the setting must have no effect and the advert is
    // still up halfway through its 3 s.
    s.headlessViewer = AdNetworkSettings::HeadlessViewer::CloseEarly;
    Rig window(s);
    window.StartAndLoad();
    window.network->ShowRewarded();
    window.driver.Seconds(1.5);
    EXPECT_TRUE(window.network->Overlay().Showing());
}

TEST(AdNetworkTest, ClockSurvivesSceneLoadsAndOutlivesNothing) {
    Rig rig;
    rig.world.RegisterScene("B", [](engine::World&) {});
    rig.network->Initialize([&](bool, const std::string&) { ++rig.initialized; });
    // The scene changes while the 0.5 s start-up delay is running. A clock that went away with the
    // old scene would never let the callback run.
    rig.world.LoadScene("B");
    rig.driver.Seconds(1);
    EXPECT_EQ(rig.initialized, 1);
    rig.network.reset();  // the clock holds it weakly: stepping on is safe
    rig.driver.Frames(3);
}

}  // namespace
