// The process-wide start-up: settings from data/ads.json, the fill override, and the network
// started through AdsController with its banner and analytics in place.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/world.h"
#include "services/ad_network_settings_loader.h"
#include "services/ads_controller.h"
#include "services/analytics_store.h"
#include "services/services.h"
#include "support/temp_dir.h"

namespace {

// The settings each fault case starts from. The cases replace pieces of this text letter for
// letter, so a change of spacing or value here must be made in their table too.
std::string ValidSettings() {
    return R"({"shortName":"simulated","initDelay":0.5,"fillRate":0.9,"loadTime":2,"interstitialDuration":5,
"rewardedDuration":15,"interstitialInterval":30,"seed":7,"headless":{"viewer":"watch","closeAfter":1}})";
}

TEST(AdNetworkSettingsTest, TheShippedFileLoads) {
    engine::Assets assets(engine::Assets::Locate(THRONG_SOURCE_DATA_DIR));
    AdNetworkSettings s = LoadAdNetworkSettings(assets);
    EXPECT_GE(s.fillRate, 0.0f);
    EXPECT_LE(s.fillRate, 1.0f);
    EXPECT_FALSE(s.shortName.empty());
}

TEST(AdNetworkSettingsTest, FaultsNameTheFileAndTheField) {
    struct Case {
        std::string from, to;
        const char* message;
    };
    // One fault to a case: a value out of range, a field left out, a word that is not accepted, a
    // key that does not belong and a duration of zero. An empty replacement removes the field.
    const Case cases[] = {
        {"\"fillRate\":0.9", "\"fillRate\":1.5", "data/ads.json: fillRate"},
        {"\"loadTime\":2,", "", "data/ads.json: loadTime"},
        {"\"viewer\":\"watch\"", "\"viewer\":\"peek\"", "data/ads.json: headless.viewer"},
        {"\"seed\":7", "\"seed\":7,\"sede\":1", "data/ads.json: sede"},
        {"\"rewardedDuration\":15", "\"rewardedDuration\":0", "data/ads.json: rewardedDuration"},
    };
    for (const Case& c : cases) {
        test_support::TempDir dir;
        std::string text = ValidSettings();
        size_t at = text.find(c.from);
        // A fragment no longer in the text would leave nothing to replace, so the test stops here
        // and prints it.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        dir.Write("ads.json", text);
        engine::Assets assets(dir.Path());
        try {
            LoadAdNetworkSettings(assets);
            // Reached only when loading returns normally, so settings accepted by mistake do not
            // pass unseen.
            ADD_FAILURE() << "no error for " << c.to;
        } catch (const engine::DataError& e) {
            // Position 0 asks for the message to begin with the file and field; what follows is
            // left free.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(ServicesTest, InitStartsTheNetworkWithTheFillOverride) {
    engine::LogCapture log;
    test_support::TempDir data;
    engine::World world;
    // An empty scene, so nothing in it helps the start-up along.
    world.RegisterScene("A", [](engine::World&) {});
    world.LoadSceneImmediate("A");
    ServicesOptions options;
    options.dataDir = data.Path();
    // Zero counts as a real override, not as an absent one, and replaces the fill rate read from
    // the shipped file.
    options.adsFill = 0.0f;
    options.headless = true;
    Services::Init(world,
                   LoadAdNetworkSettings(engine::Assets(engine::Assets::Locate(THRONG_SOURCE_DATA_DIR))),
                   options);
    ASSERT_NE(Services::Network(), nullptr);
    EXPECT_EQ(Services::Network()->Settings().fillRate, 0.0f);
    engine::FixedStepDriver(world).Seconds(30);
    EXPECT_TRUE(Services::Network()->IsInitialized());
    EXPECT_TRUE(Services::Network()->Overlay().bannerVisible);
    EXPECT_FALSE(AdsController::IsRewardAvailable());  // nothing ever fills
    Services::Shutdown();
    EXPECT_EQ(Services::Network(), nullptr);
    // Read once the sink has closed: while it is open it holds analytics.db.
    std::string error;
    auto events = Analytics::AnalyticsStore::ReadAll(data.Path(), error);
    // Stops before the result is dereferenced if the store could not be read.
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 1u);  // the banner
    EXPECT_EQ((*events)[0].fields["placement"], "GameStart");
    engine::FixedStepDriver(world).Frames(2);  // the clock outlives the network harmlessly

    // One value just past each end of the 0 to 1 range; 0 itself was accepted above.
    for (float bad : {-0.1f, 1.01f}) {
        options.adsFill = bad;
        EXPECT_THROW(Services::Init(world, AdNetworkSettings{}, options), engine::DataError);
    }
}

}  // namespace
