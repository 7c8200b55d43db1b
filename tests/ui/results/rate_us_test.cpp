// The rate-us prompt: shown once per installation at the results when the stored level is 4 (won
// or lost), the key written when shown, stars highlighted, the store page for four or five stars
// after 0.8 s, one answer only, a refusal reported as -1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/url_opener.h"
#include "persistence/player_prefs_x.h"
#include "results_fixture.h"
#include "ui/results/u_rate_us.h"

namespace {

using results_test::ResultsTest;

class RateUsTest : public ResultsTest {
protected:
    // The results of a stage whose level end leaves the stored level at `levelAfterEnd` (the level
    // counter advances on a win and on any loss outside tutorial sections).
    void ResultsAtStoredLevel(int levelAfterEnd, bool win = true) {
        StartWithResults(win ? 0 : 3, false, levelAfterEnd - 1);
        EndMatch(win);
    }
    std::vector<double> RateUsValues() const {
        std::vector<double> v;
        for (const auto& d : analytics_.design)
            if (d.name == "RateUs" && d.value) v.push_back(*d.value);
        return v;
    }
    int StarsLit() {
        int n = 0;
        for (int i = 1; i <= 5; ++i)
            if (Find("RateStar" + std::to_string(i))->GetComponent<engine::Image>()->color ==
                results_test::AuthoredResults()->highlightStarColor)
                ++n;
        return n;
    }
    static int Key() { return engine::Storage::Settings().GetInt(URateUs::kRateUsWasShowedKey).value_or(-7); }
};

TEST_F(RateUsTest, ShownOnlyWhenTheStoredLevelIsFourAfterTheEnd) {
    const struct {
        int levelAfter;
        bool win;
        bool shown;
    } cases[] = {{3, true, false}, {4, true, true}, {4, false, true}, {5, true, false}, {5, false, false}};
    for (const auto& c : cases) {
        engine::Storage::Settings().DeleteKey(URateUs::kRateUsWasShowedKey);
        ResultsAtStoredLevel(c.levelAfter, c.win);
        ASSERT_EQ(GameManager::PlayerAccount()->CurrentLevel().Value(), c.levelAfter);
        EXPECT_EQ(Shown("RateUsRoot"), c.shown) << c.levelAfter << (c.win ? " win" : " loss");
        EXPECT_EQ(Key(), c.shown ? 1 : 0) << "read once at creation, which stores 0";
    }
}

TEST_F(RateUsTest, FiveStarsLightEveryStarAndOpenTheStorePageOnceAfterTheDelay) {
    ResultsAtStoredLevel(4);
    ASSERT_TRUE(Shown("RateUsRoot"));
    Press("RateStar5");
    Frames(7);  // the squash
    EXPECT_EQ(StarsLit(), 5);
    Press("RateStar2");  // a second answer while it closes
    Frames(7);
    EXPECT_EQ(StarsLit(), 5);
    EXPECT_TRUE(opener_->opened.empty());
    Seconds(0.85);
    EXPECT_EQ(opener_->opened, (std::vector<std::string>{"market://details?id=com.throng.arena"}));
    EXPECT_EQ(RateUsValues(), (std::vector<double>{5}));
    Frames(1);
    EXPECT_EQ(Find("RateUs"), nullptr) << "the prompt is gone";
}

TEST_F(RateUsTest, ThreeStarsOpenNothingAndARefusalReportsMinusOne) {
    ResultsAtStoredLevel(4);
    PressAndAct("RateStar3");
    EXPECT_EQ(StarsLit(), 3);
    Seconds(0.85);
    EXPECT_TRUE(opener_->opened.empty());
    EXPECT_EQ(Find("RateUs"), nullptr);

    engine::Storage::Settings().DeleteKey(URateUs::kRateUsWasShowedKey);
    ResultsAtStoredLevel(4);
    PressAndAct("NoThanks");
    Frames(1);
    EXPECT_EQ(Find("RateUs"), nullptr);
    EXPECT_EQ(RateUsValues(), (std::vector<double>{3, -1}));
}

TEST_F(RateUsTest, ShownOnceIsNeverShownAgainEvenWithoutAnAnswer) {
    ResultsAtStoredLevel(4);
    ASSERT_TRUE(Shown("RateUsRoot"));
    EXPECT_EQ(Key(), 1);
    // The player closes the game here; the next stage at the same level has no prompt.
    ResultsAtStoredLevel(4, false);
    EXPECT_FALSE(Shown("RateUsRoot"));
    EXPECT_EQ(Find("RateUs"), nullptr) << "destroyed at creation";
    EXPECT_TRUE(RateUsValues().empty());
}

TEST(StoreLinks, OnlyStorePagesOfAnApplicationIdAreOpened) {
    engine::LogCapture log;
    auto recorder = std::make_unique<engine::RecordingUrlOpener>();
    engine::RecordingUrlOpener* opened = recorder.get();
    engine::InstallUrlOpener(std::move(recorder));
    const struct {
        const char* url;
        bool ok;
    } cases[] = {{"market://details?id=com.throng.arena", true}, {"market://details?id=", false},
                 {"market://details?id=com.x; rm -rf ~", false}, {"https://example.com", false},
                 {"market://details?id=a&b=c", false},           {"MARKET://details?id=a", false}};
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_EQ(engine::OpenUrl(c.url), c.ok) << c.url;
        EXPECT_EQ(log.Errors().size(), c.ok ? 0u : 1u) << c.url;
    }
    EXPECT_EQ(opened->opened, (std::vector<std::string>{"market://details?id=com.throng.arena"}));
    engine::InstallUrlOpener(nullptr);
}

}  // namespace
