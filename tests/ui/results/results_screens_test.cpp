// The authored results screens: the loader's faults name file and field, every button of the
// results carries its motion, and the older win/lose pair shows the right panel and goes on.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/data_error.h"
#include "results_fixture.h"
#include "ui/results/u_result_old.h"

namespace {

using results_test::ResultsTest;

// Takes the authored file, applies one edit and sends it through the real loader as text, so
// parsing and checking both take part. It returns the loader's message. Only DataError is caught;
// an exception of another type escapes and fails the test.
std::string LoadError(const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j =
        nlohmann::json::parse(engine::Assets(THRONG_SOURCE_DATA_DIR).ReadBytes(kResultsScreenFile));
    edit(j);
    try {
        // The second argument is the name the loader puts at the front of its messages, which the
        // expected texts below rely on.
        ReadResultsScreenSettings(engine::JsonReader::Parse(j.dump(), "data/ui/results.json"));
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "";
}

TEST(ResultsScreenData, TheAuthoredFileLoads) {
    const auto s = results_test::AuthoredResults();
    EXPECT_GE(s->flagSprites.size(), 10u);
    EXPECT_FALSE(s->stickerSprites.empty());
    // The thresholds must rise strictly, because the reward bar chooses its multiplier by the
    // first one the arrow does not exceed.
    EXPECT_LT(s->x4ZMax, s->x3ZMax);
    EXPECT_LT(s->x3ZMax, s->x2ZMax);
}

TEST(ResultsScreenData, FaultsNameTheFileAndField) {
    using J = nlohmann::json;
    // Each edit spoils one thing in an otherwise valid file, so the message can only come from
    // that fault. Setting x3ZMax equal to x2ZMax shows that equal thresholds count as not rising.
    const struct {
        std::function<void(J&)> edit;
        const char* message;
    } cases[] = {
        {[](J& j) {
             j["leaderboard"]["anchors"] = J::array({{{"rank", 5}, {"rating", 0}}});
         },
         "data/ui/results.json: leaderboard.anchors: at least two anchor points are needed"},
        {[](J& j) { j["leaderboard"]["anchors"][1]["rank"] = j["leaderboard"]["anchors"][0]["rank"]; },
         "data/ui/results.json: leaderboard.anchors: the first two anchor points need different ranks"},
        {[](J& j) { j["leaderboard"]["anchors"][0]["rating"] = 100000; },
         "data/ui/results.json: leaderboard.anchors: the better rank (the smaller number) needs the higher "
         "rating"},
        {[](J& j) { j["rewardBar"]["x3ZMax"] = j["rewardBar"]["x2ZMax"]; },
         "data/ui/results.json: rewardBar.x2ZMax: zone thresholds must rise from x4ZMax to x3ZMax to x2ZMax"},
        {[](J& j) { j["rewardBar"]["x4ZMax"] = 50; },
         "data/ui/results.json: rewardBar.x2ZMax: zone thresholds must rise"},
        {[](J& j) { j.erase("flags"); }, "data/ui/results.json: flags: "},
        {[](J& j) { j["stickers"] = J::array(); },
         "data/ui/results.json: stickers: at least one name is needed"},
        {[](J& j) { j["flags"][0] = "pirate"; }, "data/ui/results.json: flags[0]: unknown name 'pirate'"},
        {[](J& j) { j["storeApplicationId"] = "com.x/../y"; }, "data/ui/results.json: storeApplicationId: "},
        {[](J& j) { j["layout"].erase("RatingNext"); }, "data/ui/results.json: layout.RatingNext: missing"},
        {[](J& j) { j["layout"]["Extra"] = j["layout"]["RatingNext"]; },
         "data/ui/results.json: layout.Extra: not an element of the results screens"},
        // A Next button too small to press would leave the player on the results for ever.
        {[](J& j) {
             j["layout"]["PerformanceNext"]["rect"]["size"] = J::array({0, 140});
         },
         "data/ui/results.json: layout.PerformanceNext.rect.size: a button needs at least 1 unit each way"},
        {[](J& j) {
             // 5e-324 is the smallest positive double. It is above zero but becomes zero as a
             // float, so a test for a positive size would let it through; the minimum of 1 unit
             // does not.
             j["layout"]["NoThanks"]["rect"]["size"] = J::array({440, 5e-324});
         },
         "data/ui/results.json: layout.NoThanks.rect.size: a button needs at least 1 unit each way"},
    };
    for (const auto& c : cases) {
        const std::string error = LoadError(c.edit);
        // rfind from position 0 tests whether the error starts with the message. Entries that end
        // after the field name therefore leave the rest of the wording open.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST_F(ResultsTest, EveryResultsButtonCarriesItsMotion) {
    StartWithResults(1);
    int buttons = 0;
    for (engine::GameObject* canvas : World().Roots()) {
        // Other canvases have buttons of their own that are not part of this count.
        if (canvas->Name() != "Results") continue;
        // The match has not ended and no tab has been opened, so the search asks for inactive
        // children too.
        for (engine::Button* b : canvas->GetComponentsInChildren<engine::Button>(true)) {
            ++buttons;
            EXPECT_NE(b->GetGameObject().GetComponent<UButtonAnimation>(), nullptr)
                << b->GetGameObject().Name();
        }
    }
    // The exact number keeps the loop from passing with nothing found, for example after a rename
    // of the canvas. A new button on these screens means raising it.
    EXPECT_EQ(buttons, 10) << "two Next, the reward bar, the tutorial Next, five stars, no thanks";
}

TEST_F(ResultsTest, TheOlderPairShowsItsPanelForItsOutcomeAndGoesOn) {
    const struct {
        bool win;
        const char* shown;
        const char* hidden;
        const char* button;
    } cases[] = {{true, "UWin", "ULose", "WinNext"}, {false, "ULose", "UWin", "LoseNext"}};
    for (const auto& c : cases) {
        StartWithResults(2);
        // The older screen is built next to the current one, so the stage has to be running first.
        // The frame after it lets both panels reach their hidden start state.
        BuildOldResultsScreen(World(), results_test::AuthoredResults());
        Frames(1);
        // Each panel object stays in place and shows or hides its first child, so that child's
        // active flag is the one to read.
        auto root = [&](const char* name) {
            return Find(name)->GetTransform().GetChild(0)->GetGameObject().ActiveSelf();
        };
        EXPECT_FALSE(root("UWin"));
        EXPECT_FALSE(root("ULose"));
        EndMatch(c.win);
        EXPECT_TRUE(root(c.shown));
        EXPECT_FALSE(root(c.hidden));
        // Both values are taken before the press: the reference shows that this very stage went
        // away, and the money shows that the older pair pays nothing on the way.
        engine::Ref<StageManager> stage(&Stage());
        const int money = Money();
        PressAndAct(c.button);
        Frames(1);
        EXPECT_FALSE(stage) << "the next stage was loaded";
        EXPECT_EQ(Money(), money) << "no reward";
    }
}

}  // namespace
