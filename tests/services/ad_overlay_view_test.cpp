// The advert on screen: the overlay follows the network, counts down, and its close button ends a
// rewarded advert early (so no reward), through the real pointer input.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets.h"
#include "engine/data_error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "services/ad_network.h"
#include "services/ad_network_settings_loader.h"
#include "services/ad_overlay_view.h"
#include "support/temp_dir.h"

namespace {

// A world with the network and its overlay, brought to the point where a rewarded advert is ready.
// The listener points into the rig, so it must not be copied or moved.
struct OverlayRig {
    OverlayRig() : driver(world) {
        AdNetworkSettings s;
        s.initDelay = 0.1f;
        s.fillRate = 1;
        s.loadTime = 0.5f;
        s.rewardedDuration = 3;
        network = std::make_shared<AdNetwork>(s);
        world.RegisterScene("A", [](engine::World&) {});
        world.LoadSceneImmediate("A");
        network->AttachClock(world);
        AdOverlayView::Create(world, network);
        network->OnRewardedCompleted().AddListener([this] { ++rewarded; });
        network->Initialize([](bool, const std::string&) {});
        // The delay and the load take 0.1 + 0.5 = 0.6 s, so one second is enough for the advert to
        // be ready.
        driver.Seconds(1);
    }
    // The panel must be findable while hidden, since the lookup is used without a null check. The
    // state of its parents counts too, not just its own.
    bool PanelShown() const { return world.FindByName("Advert")->ActiveInHierarchy(); }
    std::string Countdown() const {
        return world.FindByName("Countdown")->GetComponent<engine::Label>()->text;
    }
    // Press and release each get a frame of their own, so the interface sees the button go down
    // before it comes up, and the effect has been applied when this returns.
    void Tap(engine::Vector2 p) {
        world.GetInput().PointerDown(p);
        driver.Frames(1);
        world.GetInput().PointerUp(p);
        driver.Frames(1);
    }

    engine::LogCapture log;
    engine::World world;
    std::shared_ptr<AdNetwork> network;
    // Declared after the world, because it is built from it and must be destroyed first.
    engine::FixedStepDriver driver;
    int rewarded = 0;
};

}  // namespace

TEST(AdOverlayView, ShowsTheAdvertWithACountdownAndHidesAfterIt) {
    OverlayRig rig;
    ASSERT_TRUE(rig.network->IsRewardedReady());
    EXPECT_FALSE(rig.PanelShown());
    rig.network->ShowRewarded();
    rig.driver.Frames(1);
    EXPECT_TRUE(rig.PanelShown());
    // One frame has passed, so about 2.98 s are left: the label rounds up.
    EXPECT_EQ(rig.Countdown(), "Reward in 3 s");
    rig.driver.Seconds(1.5);
    // About 1.48 s are left here. Rounding to the nearest second would show 1, rounding up shows
    // 2.
    EXPECT_EQ(rig.Countdown(), "Reward in 2 s");
    rig.driver.Seconds(2);
    EXPECT_FALSE(rig.PanelShown());
    EXPECT_EQ(rig.rewarded, 1);
}

TEST(AdOverlayView, CloseButtonEndsTheAdvertWithoutItsReward) {
    OverlayRig rig;
    rig.network->ShowRewarded();
    // The overlay follows the network only when the world steps, so the button's place is read
    // after it has appeared.
    rig.driver.Frames(2);
    engine::Rect close = rig.world.FindByName("Close")->GetComponent<engine::RectTransform>()->ScreenRect();
    rig.Tap(close.Center());
    EXPECT_FALSE(rig.PanelShown());
    // Longer than the whole 3 s advert, so a reward still being counted down would arrive by now.
    rig.driver.Seconds(5);
    EXPECT_EQ(rig.rewarded, 0);
}

// The banner strip is a made-up game's advert with its badge, in the words of the shipped file,
// and it shows only while the network asks for it and no full-screen advert covers it.
TEST(AdOverlayView, TheBannerIsAnAdvertWithItsBadge) {
    engine::LogCapture log;
    engine::World world;
    engine::FixedStepDriver driver(world);
    AdNetworkSettings s;
    s.initDelay = 0.1f;
    auto network = std::make_shared<AdNetwork>(s);
    world.RegisterScene("A", [](engine::World&) {});
    world.LoadSceneImmediate("A");
    network->AttachClock(world);
    // Read from the source data directory, so the texts expected below are tied to the shipped
    // file and have to change with it.
    const AdBannerCreative creative = LoadAdBannerCreative(engine::Assets(THRONG_SOURCE_DATA_DIR));
    AdOverlayView::Create(world, network, creative);
    auto text = [&](const char* name) { return world.FindByName(name)->GetComponent<engine::Label>()->text; };
    EXPECT_EQ(text("BannerBadgeText"), "Ad");
    EXPECT_EQ(text("BannerTitle"), "Gem Garden");
    EXPECT_EQ(text("BannerTagline"), "Match three, grow a garden");
    EXPECT_EQ(text("BannerActionText"), "PLAY");
    for (const std::string* words : {&creative.badge, &creative.title, &creative.tagline, &creative.action})
        EXPECT_FALSE(words->empty());
    EXPECT_NE(creative.title, "Ad banner");
    network->Initialize([](bool, const std::string&) {});
    driver.Seconds(0.5);
    // The network is ready after 0.1 s, yet the strip stays hidden until it is asked for.
    EXPECT_FALSE(world.FindByName("Banner")->ActiveInHierarchy());
    network->SetBannerVisible(true);
    driver.Frames(1);
    EXPECT_TRUE(world.FindByName("BannerBadge")->ActiveInHierarchy());
}

TEST(AdOverlayView, ABannerFileWithAnEmptyTextIsRefused) {
    test_support::TempDir dir;
    // Everything but the title is filled in, so the refusal can only come from that one field.
    dir.Write("ui/ad_banner.json", R"({"badge": "Ad", "title": "", "tagline": "t", "action": "PLAY"})");
    // Stays empty if nothing is thrown, which makes the search below fail, so a loader that
    // accepts the file is caught as well.
    std::string message;
    try {
        LoadAdBannerCreative(engine::Assets(dir.Path()));
    } catch (const engine::DataError& e) {
        message = e.what();
    }
    // The message has to name both the file and the field, so that whoever edits the texts can
    // find the mistake.
    EXPECT_NE(message.find("ui/ad_banner.json: title"), std::string::npos) << message;
}
