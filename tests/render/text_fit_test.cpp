// Every text of every language fits its box on a small and a tall phone screen, at every text size:
// shrunk no further than the smallest size, wrapped where the box has room for lines, never cut. The boxes
// are the real ones of the game's screens, built headless; measuring needs the font only, no GPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "content/results_screen.h"
#include "engine/accessibility.h"
#include "engine/languages.h"
#include "engine/log.h"
#include "engine/number_format.h"
#include "engine/sqlite_storage.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "persistence/player_account.h"
#include "render/ui_atlas.h"
#include "render/ui_batch.h"
#include "services/ad_overlay_view.h"
#include "support/temp_dir.h"
#include "ui/hud/u_pause.h"
#include "ui/shop/shop_data.h"

namespace {

using engine::TextArg;

struct Box {
    float width = 0, height = 0, pixelSize = 0;
};

// Every label of the built screens by its path ("/HUD/Gameplay/.../Text").
void CollectBoxes(const engine::Transform& t, const std::string& path, std::map<std::string, Box>& out) {
    const engine::GameObject& o = t.GetGameObject();
    const std::string here = path + "/" + o.Name();
    const auto* label = o.GetComponent<engine::Label>();
    const auto* rt = o.GetComponent<engine::RectTransform>();
    if (label && rt) {
        const engine::Rect r = rt->ScreenRect();
        const engine::Canvas* canvas = rt->GetCanvas();
        out[here] = {r.width, r.height, label->fontSize * (canvas ? canvas->ScaleFactor() : 1)};
    }
    for (const engine::Transform* child : t.Children()) CollectBoxes(*child, here, out);
}

// Where each key is shown: label paths ending so, or a box given in canvas units (for rows made
// from templates later and for screens the shop replaces).
struct Place {
    const char* key;
    std::vector<const char*> labels;
    std::vector<TextArg> args = {};
    const char* resultsElement = nullptr;  // an element of the results layout
    const char* shopRect = nullptr;        // a rect of the shop layout, with the text style of the same name
    Box units = {};                        // a box built in code, in canvas units
    const char* prefix = "";               // what the code puts before the text (an icon)
};

std::vector<Place> Places() {
    const std::string big = engine::FormatInteger(123456);
    return {
        {"hud.level", {"/BeforeGameplay/levelNumber", "/Gameplay/LevelNumber"}, {{"level", "1234"}}},
        {"hud.nice", {"/KillCounter/Nice"}},
        {"hud.destroyed", {"/KilledAnnouncer/KilledText"}, {{"name", "Maverick"}}},
        {"hud.zone_shrinking", {"/ZoneTimerText"}},
        {"hud.zone_shrinks_in", {"/ZoneTimerText"}, {{"time", "9:59"}}},
        {"hud.leaderboard_row", {"/LeaderboardRow0/Root/Text"}, {{"place", "12"}, {"name", "Maverick"}}},
        {"hud.eliminated_by", {"/EliminatedText"}, {{"name", "Maverick"}}},
        {"hud.eliminated", {"/EliminatedText"}},
        {"pause.title", {"/PausePanel/Card/Title"}},
        {"pause.resume", {"/ResumeButton/Text"}},
        {"pause.sound_on", {"/SoundButton/Text"}},
        {"pause.sound_off", {"/SoundButton/Text"}},
        {"pause.vibration_on", {"/VibrationButton/Text"}},
        {"pause.vibration_off", {"/VibrationButton/Text"}},
        {"pause.quit", {"/QuitButton/Text"}},
        {"pause.language", {"/LanguageButton/Text"}, {{"language", "Bahasa Indonesia"}}},
        {"pause.text_size", {"/TextSizeButton/Text"}, {{"percent", "150"}}},
        {"pause.color_vision_on", {"/ColorVisionButton/Text"}},
        {"pause.color_vision_off", {"/ColorVisionButton/Text"}},
        {"pause.reduced_motion_on", {"/MotionButton/Text"}},
        {"pause.reduced_motion_off", {"/MotionButton/Text"}},
        {"shop.hint", {"/hintText"}},
        {"shop.start_reward", {}, {{"power", "10"}}, nullptr, "startRewardText"},
        {"shop.upgrade_speed", {"/UpgradeSpeed/upgradeTitle"}},
        {"shop.upgrade_radius", {"/UpgradeRadius/upgradeTitle"}},
        {"shop.upgrade_power", {"/UpgradeStart/upgradeTitle"}},
        {"shop.level", {"/UpgradeSpeed/upgradeLevel"}, {{"level", "123"}}},
        {"shop.price", {"/UpgradeSpeed/upgradeCost/Price", "/itemPrice"}, {{"price", big}}},
        {"shop.buy", {"/itemPrice"}},
        {"shop.tab_skins", {"/TabSkins/Text"}},
        {"shop.tab_colors", {"/TabColors/Text"}},
        {"shop.open_skins", {"/openShopText"}},
        {"shop.max_level", {"/UpgradeSpeed/upgradeLevel"}},
        {"shop.watch_ad", {"/UpgradeSpeed/upgradeCost/Price"}, {}, nullptr, nullptr, {}, "<sprite=0> "},
        {"shop.skin_ranger", {"/SkinSoldier/itemName"}},
        {"shop.skin_sprout", {"/SkinZombie/itemName"}},
        {"shop.skin_shade", {"/SkinVenom/itemName"}},
        {"shop.skin_tumble", {"/SkinBanBan/itemName"}},
        {"shop.skin_lanky", {"/SkinHuggyWuggy/itemName"}},
        {"results.title", {"/RatingTitle"}},
        {"results.place", {"/PlaceCaption", "/PerfPlaceCaption"}},
        {"results.rating", {"/AddedRatingCaption"}},
        {"results.next", {"/RatingNextText"}},
        {"results.you", {}, {}, "PlayerRowName"},
        {"hud.tap_to_start", {}, {}, nullptr, nullptr, {1000, 84 * 1.6f, 84}},  // the screen without a shop
        {"results.performance", {"/PerformanceTitle"}},
        {"results.defeated", {"/KillsCaption"}},
        {"results.stop_watch_ad", {"/RewardBarCaption"}},
        {"results.reward", {"/EarnedCaption"}},
        {"results.rate_title", {"/RateUsTitle"}},
        {"results.rate_text", {"/RateUsText"}},
        {"results.no_thanks", {"/NoThanksText"}},
        {"results.continue", {"/OldNextText"}},
        {"results.victory", {"/OldTitle"}},
        {"results.defeat", {"/OldTitle"}},
        {"results.place_1st", {"/PlaceText"}, {{"place", "1"}}},
        {"results.place_2nd", {"/PlaceText"}, {{"place", "2"}}},
        {"results.place_3rd", {"/PlaceText"}, {{"place", "3"}}},
        {"results.place_nth", {"/PlaceText"}, {{"place", "12"}}},
        {"results.place_number", {"/PerfPlaceText"}, {{"place", "12"}}},
        {"results.percent", {"/PercentText"}, {{"percent", "100"}}},
        {"results.added_money", {"/AddedMoneyText"}, {{"amount", big}}},
        {"results.claim_amount", {"/ClaimAmountText"}, {{"amount", big}}},
        {"results.multiplier", {"/DialLabel5"}, {{"n", "5"}}},
        {"results.match_lost", {"/RatingTitle"}},
        {"results.wiped_out", {"/PerformanceTitle"}},
        {"ad.title", {"/Advert/Title"}},
        {"ad.banner_badge", {"/BannerBadgeText"}},
        {"ad.banner_title", {"/BannerTitle"}},
        {"ad.banner_tagline", {"/BannerTagline"}},
        {"ad.banner_action", {"/BannerActionText"}},
        {"results.performance_caption", {"/PerfBarCaption"}},
    };
}

class TextFitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { atlas_.Build(render::kDefaultFontPath); }

    // The game's screens at this size, as the real session builds them (the shop from level 5 on),
    // with the older results pair and the advert overlay beside them.
    std::map<std::string, Box> BuildScreens(int width, int height, float& canvasScale) {
        test_support::TempDir data;
        engine::SqliteStorage::Open(data.Path())->Settings().SetInt(PlayerAccount::kCurrentLevelKey, 5);
        AppOptions options;
        options.headless = true;
        options.dataDir = data.Path();
        options.lang = "en";
        std::ostringstream err;
        auto session = GameSession::Load(options, err);
        EXPECT_TRUE(session) << err.str();
        engine::World world;
        world.SetScreenSize(width, height);
        EXPECT_TRUE(session->Start(world, err)) << err.str();
        world.Step(1.0f / 60);
        world.FindByName("PauseCanvas")->GetComponent<UPause>()->EnsureSettingsRows();
        for (const char* button : {"OpenVisualShop", "TabSkins"}) {  // the skins' names are built then
            world.FindByName(button)->GetComponent<engine::Button>()->onClick.Invoke();
            world.Step(1.0f / 60);
        }
        BuildOldResultsScreen(world, session->Data().mainScene.results);
        AdOverlayView::Create(world, {});
        world.Step(1.0f / 60);
        std::map<std::string, Box> boxes;
        for (engine::GameObject* root : world.Roots()) CollectBoxes(root->GetTransform(), "", boxes);
        canvasScale = static_cast<float>(height) / 1920;
        results_ = session->Data().mainScene.results;
        shop_ = session->Data().mainScene.shop;
        return boxes;
    }

    static render::UiAtlas atlas_;
    std::shared_ptr<const ResultsScreenSettings> results_;
    std::shared_ptr<const ShopData> shop_;
};
render::UiAtlas TextFitTest::atlas_;

// The boxes a place's text is set in at this screen size.
std::vector<Box> BoxesOf(const Place& place, const std::map<std::string, Box>& boxes, float scale,
                         const ResultsScreenSettings& results, const ShopData& shop) {
    std::vector<Box> where;
    for (const char* suffix : place.labels) {
        const std::string s = suffix;
        int found = 0;
        for (const auto& [path, box] : boxes)
            if (path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0) {
                where.push_back(box);
                ++found;
            }
        EXPECT_GT(found, 0) << "no label " << suffix;
    }
    if (place.resultsElement) {
        const ResultsElement& e = results.layout.at(place.resultsElement);
        EXPECT_TRUE(e.text);
        if (e.text) where.push_back({e.rect.size.x * scale, e.rect.size.y * scale, e.text->fontSize * scale});
    }
    if (place.shopRect) {
        const engine::Vector2 size = shop.Rect(place.shopRect).size;
        where.push_back({size.x * scale, size.y * scale, shop.Text("startReward").fontSize * scale});
    }
    if (place.units.pixelSize > 0)
        where.push_back(
            {place.units.width * scale, place.units.height * scale, place.units.pixelSize * scale});
    return where;
}

// The texts that depend on a count, at counts that pick every form of every language.
std::vector<std::pair<std::string, std::string>> CountedTexts() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const char* key : {"ad.reward_in", "ad.ends_in"})
        for (long long n : {1, 3, 5, 22, 30}) out.emplace_back(key, engine::Texts().Plural(key, n));
    return out;
}

TEST_F(TextFitTest, EveryKeyOfEveryLanguageFitsItsBoxOnSmallAndTallScreens) {
    ASSERT_TRUE(atlas_.HasFont());
    const render::UiBatch batch(atlas_);
    // (Named copies: clang 14 lets no lambda capture a structured binding.)
    for (const std::pair<int, int>& screen : {std::pair{540, 960}, std::pair{1080, 2340}}) {
        const int width = screen.first, height = screen.second;
        float scale = 1;
        const std::map<std::string, Box> boxes = BuildScreens(width, height, scale);
        auto expectFits = [&](const std::string& what, const std::string& text,
                              const std::vector<Box>& where) {
            for (const Box& box : where) {
                for (int percent : engine::kTextSizes) {  // the larger text sizes must fit too
                    const float px = box.pixelSize * static_cast<float>(percent) / 100;
                    const render::TextFit fit = batch.Fit(text, box.width, box.height, px,
                                                          box.pixelSize * render::UiBatch::kMinTextScale);
                    EXPECT_FALSE(fit.cut) << engine::Texts().Code() << " " << width << "x" << height << " "
                                          << percent << "% " << what << ": '" << text << "' in " << box.width
                                          << "x" << box.height << " at " << px << " px";
                }
            }
        };
        for (const engine::LanguageInfo& language : engine::Languages()) {
            engine::UseLanguage(language.code, "test");
            for (const Place& place : Places()) {
                EXPECT_TRUE(engine::Texts().Has(place.key)) << place.key << " is used but has no text";
                std::string text = place.prefix + engine::Texts().Get(place.key);
                for (const TextArg& arg : place.args) text = engine::TextTable::Fill(text, {arg});
                expectFits(place.key, text, BoxesOf(place, boxes, scale, *results_, *shop_));
            }
            const Place countdown{"", {"/Advert/Countdown"}};
            for (const auto& [key, text] : CountedTexts())
                expectFits(key, text, BoxesOf(countdown, boxes, scale, *results_, *shop_));
        }
        engine::UseLanguage("en", "test");
        // Every text the game draws has its place here.
        for (const auto& entry : engine::Texts().Entries()) {
            const std::string& key = entry.first;
            if (key.rfind("ad.reward_in.", 0) == 0 || key.rfind("ad.ends_in.", 0) == 0) continue;  // counted
            if (key.rfind("web.", 0) == 0) continue;  // the page's own messages, set by the browser
            // A shared replay's: the page's button, notes and offer, and the corner badge, no box.
            if (key.rfind("replay.", 0) == 0) continue;
            const std::vector<Place> places = Places();
            EXPECT_TRUE(
                std::any_of(places.begin(), places.end(), [&](const Place& p) { return key == p.key; }))
                << key << " has no box in this test";
        }
    }
}

}  // namespace
