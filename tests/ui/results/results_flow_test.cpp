// The results flow on a live stage: the reward 10 x |E - 9|, the rating tab (place, count-up, Next
// awarding exactly once), the performance tab (percentage, money count-up, reward bar), the
// tutorial variant, the interstitial requests and the scene reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "results_fixture.h"
#include "ui/results/results_math.h"
#include "ui/results/u_result.h"
#include "ui/results/u_win_rw_bar.h"
#include "ui/results/u_your_performance.h"

namespace {

using results_test::ResultsTest;

// Among these cases only the exact places 1, 2 and 3 take st, nd and rd. The table expects th for
// 21, 22, 23 and 101 just as for 11 to 13, so a rule that looks at the last digit fails here.
TEST(ResultsMath, PlacesTakeTheirSuffixes) {
    const struct {
        int place;
        const char* text;
    } cases[] = {{0, "0th"},   {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"},
                 {12, "12th"}, {13, "13th"}, {21, "21th"}, {22, "22th"}, {23, "23th"}, {101, "101th"}};
    for (const auto& c : cases) EXPECT_EQ(results::PlaceText(c.place), c.text);
}

// Each helper is tried at an ordinary value and at the edge of int. These values go into stored
// rating and money, so a wrapped result would turn a large balance negative.
TEST(ResultsMath, RewardsAndCountUpsStayInsideTheIntRange) {
    EXPECT_EQ(results::AddedRating(0), 90);
    EXPECT_EQ(results::AddedRating(3), 60);
    EXPECT_EQ(results::AddedRating(9), 0);
    // The reward is a distance from 9, so it rises again past it: 12 gives 10 x 3 = 30, more than
    // the 0 for 9.
    EXPECT_EQ(results::AddedRating(12), 30);
    // 10 x (INT_MAX - 9) does not fit an int, so the result has to stop at the limit.
    EXPECT_EQ(results::AddedRating(INT_MAX), INT_MAX);
    EXPECT_EQ(results::SaturatingAdd(INT_MAX - 5, 90), INT_MAX);
    // 10 + (7 - 10) / 60 is 9.95. Truncation makes it 9, so a falling count leaves its start value
    // on the first frame.
    EXPECT_EQ(results::CountUp(10, 7, 1.0f / 60), 9) << "truncation toward zero";
    EXPECT_EQ(results::CountUp(0, 90, 0.5f), 45);
    // Progress past 1 is held at 1, so a late frame cannot overshoot the target.
    EXPECT_EQ(results::CountUp(0, 90, 3.0f), 90);
    // Floats near INT_MAX lie 128 apart, so single precision arithmetic could not give this exact
    // half-way value.
    EXPECT_EQ(results::CountUp(INT_MAX - 10, INT_MAX, 0.5f), INT_MAX - 5);
    // Converting a double beyond the int range is undefined in C++, so the clamp must come before
    // the cast.
    EXPECT_EQ(results::TruncToInt(5.0 * INT_MAX), INT_MAX);
    EXPECT_EQ(results::PlainNumber(450), "450");
    EXPECT_EQ(results::PlainNumber(2.5), "2.5");
}

// One match is played per case and the rating sampled before, during and after the count-up. The
// place is the bots left plus one and the gain is 10 x |left - 9|: 4 left gives 5th and 50, 12
// left gives 13th and 30.
TEST_F(ResultsTest, TheRatingTabShowsPlaceAndGainAndCountsTheRatingUp) {
    const struct {
        const char* what;
        int bots;
        int killed;  // bots destroyed before the end
        bool win;
        const char* place;
        int gain;
    } cases[] = {
        {"win", 3, 3, true, "1st", 90},
        {"loss with 4 bots left", 4, 0, false, "5th", 50},
        {"loss with 9 bots left", 9, 0, false, "10th", 0},
        {"loss with 12 bots left", 12, 0, false, "13th", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from 500; otherwise the gain of the case before would still be in
        // the rating.
        engine::Storage::Settings().SetInt(PlayerAccount::kRatingKey, 500);
        StartWithResults(c.bots);
        RemoveBots(c.killed);
        EndMatch(c.win);
        ASSERT_TRUE(Shown("RatingTab"));
        EXPECT_FALSE(Shown("PerformanceTab"));
        EXPECT_EQ(Text("PlaceText"), c.place);
        EXPECT_EQ(Text("AddedRatingText"), std::to_string(c.gain));
        Seconds(0.4);
        EXPECT_EQ(Rating(), 500) << "nothing moves during the first half second";
        Seconds(0.6);
        // One second after the end the count is under way. A gain must have moved the rating above
        // 500, while a gain of 0 must leave it at 500, which the bound of 499 lets through.
        EXPECT_GT(Rating(), c.gain ? 500 : 499);
        EXPECT_LE(Rating(), 500 + c.gain);
        Seconds(1);
        // Two seconds cover the initial half second and the whole count, so the exact sum is due
        // here.
        EXPECT_EQ(Rating(), 500 + c.gain);
        EXPECT_EQ(engine::Storage::Settings().GetInt(PlayerAccount::kRatingKey), 500 + c.gain) << "stored";

        PressAndAct("RatingNext");
        EXPECT_FALSE(Shown("RatingTab"));
        ASSERT_TRUE(Shown("PerformanceTab"));
        EXPECT_EQ(Text("AddedMoneyText"), "+" + std::to_string(c.gain) + " <sprite=0>");
        EXPECT_EQ(Rating(), 500 + c.gain) << "Next after the count awards nothing more";
    }
}

// Next has to finish the award itself when the count-up has not begun. Nothing is stored
// beforehand, so the rating goes from 0 straight to 60.
TEST_F(ResultsTest, NextDuringTheFirstHalfSecondAwardsTheWholeGainOnce) {
    StartWithResults(3);
    EndMatch(false);      // 3 bots left: 60
    Press("RatingNext");  // as soon as the button takes taps, before the count-up starts
    Frames(8);
    EXPECT_EQ(Rating(), 60);
    EXPECT_TRUE(Logged("Tried to show interstitial: LeaderboardNext"));
    EXPECT_TRUE(Shown("PerformanceTab"));
    // The wait is longer than the delay and the count together. A count-up that was still running
    // would show as a rating other than 60.
    Seconds(2);
    EXPECT_EQ(Rating(), 60) << "the stopped count-up never runs on";
}

// A win with no bots left earns 90 on top of the stored 1000. The stored amount and the amount on
// screen are checked apart, since the first jumps at once and the second counts up.
TEST_F(ResultsTest, ThePerformanceTabCountsTheMoneyThenReloadsTheStage) {
    engine::Storage::Settings().SetInt(PlayerAccount::kMoneyKey, 1000);
    StartWithResults(9);
    RemoveBots(9);
    Frames(2);  // the last bot's removal wins the level
    PressAndAct("RatingNext");
    ASSERT_TRUE(Shown("PerformanceTab"));
    EXPECT_EQ(Text("PerfPlaceText"), "#1");
    const std::string percent = Text("PercentText");
    // stoi reads the leading digits and stops at the percent sign. The best result is checked as a
    // range because the percentage carries some jitter.
    const int value = std::stoi(percent);
    EXPECT_GE(value, 95) << percent;
    EXPECT_LE(value, 99) << percent;
    const auto* tab = Find("PerformanceTab")->GetComponent<UYourPerformance>();
    const float pointerY = tab->pointerTransform->anchoredPosition.y;
    // The pointer's height follows the percentage: at 95 or more it must stand above nine tenths
    // of the way from the x value of its range to the y value.
    EXPECT_GT(pointerY, tab->minMaxBarPointerYPos.x +
                            0.9f * (tab->minMaxBarPointerYPos.y - tab->minMaxBarPointerYPos.x));

    // The reference turns false when the stage is destroyed, which is how the reload is recognised
    // at the end. It must be taken before Next is pressed.
    engine::Ref<StageManager> stage(&Stage());
    std::vector<int> shown;
    auto& money = GameManager::PlayerAccount()->Money().OnCurrencyAmountChangedEvent();
    // The listener records the amounts sent to the display, which lag behind Money() during the
    // count. It holds shown by reference, so it is removed before the vector goes out of scope.
    const auto listener = money.AddListener([&shown](int current, int, int) { shown.push_back(current); });
    PressAndAct("PerformanceNext");
    EXPECT_EQ(Money(), 1090) << "stored at once: a crash during the count-up loses nothing";
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(shown.back(), 1000) << "while the screen counts up";
    EXPECT_LT(shown.back(), 1090);
    Seconds(1);
    money.RemoveListener(listener);
    EXPECT_EQ(Money(), 1090);
    EXPECT_EQ(shown.back(), 1090);
    // The displayed amount may repeat but must not step back on its way from 1000 to 1090.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_TRUE(Logged("Tried to show interstitial: PerformanceNext"));
    Frames(2);
    EXPECT_FALSE(stage) << "the main scene was loaded again";
}

// Both cases are lost with every starting bot still there, the lowest result for their size, and
// both must show the same floor of 5%.
TEST_F(ResultsTest, TheWorstResultShowsFivePercentAndOneBotMeansNoBase) {
    const struct {
        int bots;
        int killed;
    } cases[] = {{6, 0}, {1, 0}};
    for (const auto& c : cases) {
        for (int round = 0; round < 3; ++round) {  // the jitter never lifts it
            StartWithResults(c.bots);
            EndMatch(false);
            PressAndAct("RatingNext");
            EXPECT_EQ(Text("PercentText"), "5%") << c.bots << " bots";
        }
    }
}

// A win with nobody left adds 90, more than the 5 and 50 that still fit. Both sums must stop at
// INT_MAX, in the count-up as well as in the stored value.
TEST_F(ResultsTest, RatingAndMoneyNearTheIntLimitStopThere) {
    engine::Storage::Settings().SetInt(PlayerAccount::kRatingKey, INT_MAX - 5);
    engine::Storage::Settings().SetInt(PlayerAccount::kMoneyKey, INT_MAX - 50);
    StartWithResults(0);
    EndMatch(true);
    Seconds(1.6);
    EXPECT_EQ(Rating(), INT_MAX);
    PressAndAct("RatingNext");
    PressAndAct("PerformanceNext");
    Seconds(1.1);
    EXPECT_EQ(Money(), INT_MAX);
}

// The tutorial goes straight to its own performance tab, so no RatingNext is pressed. The money
// label and the Next button are looked up by the same names as in the normal flow.
TEST_F(ResultsTest, ATutorialSectionSkipsTheRatingTab) {
    StartWithResults(5, /*tutorial=*/true);
    EndMatch(false);  // 5 left: 40
    EXPECT_FALSE(Shown("ResultRoot"));
    EXPECT_FALSE(Shown("RatingTab"));
    ASSERT_TRUE(Shown("TutorialPerformanceTab"));
    EXPECT_EQ(Text("AddedMoneyText"), "+40 <sprite=0>");
    PressAndAct("PerformanceNext");
    Seconds(1.1);
    EXPECT_EQ(Money(), 40);
    EXPECT_EQ(Rating(), 0) << "no rating in tutorial sections";
}

// The reward bar: stop it in the lowest zone for five times the money; an advert that is not ready
// lets it sweep on; a late reward after Next awards nothing.
class RewardBarTest : public ResultsTest {
protected:
    // The dial is looked up on each call, so the result belongs to the current stage. The lookup
    // is dereferenced, so the results screen must already exist.
    UWinRWBar& Bar() { return *Find("RewardDial")->GetComponent<UWinRWBar>(); }
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper,
    // not the calling test.
    void OpenPerformanceTab() {
        StartWithResults(0);  // a win with nobody left: 90
        EndMatch(true);
        PressAndAct("RatingNext");
        ASSERT_TRUE(Shown("PerformanceTab"));
        Seconds(0.5);  // the buttons have grown in
    }
    // With position and target equal the arrow has arrived, so the next frame turns it back
    // towards the other end. After that frame it is 175 / 60, about 2.9 degrees, above
    // minZRotation and still in the zone that pays five times.
    void AimAtLowestZone() {
        Bar().currentRotationZ = Bar().targetRotation = Bar().minZRotation;
        Frames(1);
    }
};

TEST_F(RewardBarTest, TheArrowSweepsBetweenItsEndsAtItsSpeed) {
    OpenPerformanceTab();
    UWinRWBar& bar = Bar();
    // Setting the target to the same end makes the next step start a sweep downwards from 78.
    bar.currentRotationZ = bar.targetRotation = 78;
    Frames(1);
    EXPECT_NEAR(bar.currentRotationZ, 78 - 175.0f / 60, 1e-3);
    Frames(53);  // 156 degrees at 175 a second: the 54th step reaches the end
    EXPECT_EQ(bar.currentRotationZ, -78) << "stops exactly at the end";
    Frames(1);
    EXPECT_NEAR(bar.currentRotationZ, -78 + 175.0f / 60, 1e-3) << "then turns back";
    // A threshold still belongs to the zone below it: exactly x4ZMax pays 5, x3ZMax pays 4, x2ZMax
    // pays 3, and the far end at 78 pays 2.
    const float multipliers[] = {bar.MultiplierAt(-78), bar.MultiplierAt(bar.x4ZMax),
                                 bar.MultiplierAt(bar.x3ZMax), bar.MultiplierAt(bar.x2ZMax),
                                 bar.MultiplierAt(78)};
    EXPECT_EQ(std::vector<float>(std::begin(multipliers), std::end(multipliers)),
              (std::vector<float>{5, 5, 4, 3, 2}));
}

TEST_F(RewardBarTest, StoppingInTheLowestZoneAddsFiveTimesTheMoney) {
    OpenPerformanceTab();
    AimAtLowestZone();
    EXPECT_EQ(Text("ClaimAmountText"), "+450  <sprite=0>");
    PressAndAct("RewardBarButton");
    PressAndAct("RewardBarButton");  // a second press while the advert is up
    // One request for two presses: the bar takes no further press while an advert is pending.
    EXPECT_EQ(ads_->rewardedRequests, 1);
    const float frozen = Bar().currentRotationZ;
    Frames(10);
    EXPECT_EQ(Bar().currentRotationZ, frozen);
    // The fixture's event stands for the advert's end, and the reward is paid only then. The total
    // is 5 x 90 = 450; the base 90 is not added on top.
    ads_->completed.Invoke();
    Seconds(1.1);
    EXPECT_EQ(Money(), 450);
}

// Next settles the result with the base 90 while the advert is still open. The completion that
// follows must find the award already made, or the money would be paid twice.
TEST_F(RewardBarTest, NextThenALateRewardAwardsOnlyTheBase) {
    OpenPerformanceTab();
    AimAtLowestZone();
    PressAndAct("RewardBarButton");
    PressAndAct("PerformanceNext");
    ads_->completed.Invoke();  // the advert ends late
    Seconds(1.1);
    EXPECT_EQ(Money(), 90);
}

// Next is never pressed here, so not even the base is paid. The completion event outlives the
// stage, and invoking it must not reach the destroyed bar.
TEST_F(RewardBarTest, ARewardArrivingAfterTheStageIsGoneAwardsNothing) {
    OpenPerformanceTab();
    AimAtLowestZone();
    PressAndAct("RewardBarButton");
    Stage().LoadMainScene();
    Frames(2);
    ads_->completed.Invoke();
    // 70 frames are longer than the one second money count, so a payment started by mistake would
    // show.
    Frames(70);
    EXPECT_EQ(Money(), 0);
}

TEST_F(RewardBarTest, NoAdvertReadyLetsTheArrowSweepOnAndAdsOffPayAtOnce) {
    OpenPerformanceTab();
    ads_->rewardedReady = false;
    PressAndAct("RewardBarButton");
    EXPECT_TRUE(Bar().Enabled());
    const float z = Bar().currentRotationZ;
    Frames(1);
    // A moving angle shows that the sweep goes on, which the enabled flag alone would not prove.
    EXPECT_NE(Bar().currentRotationZ, z);

    // With adverts switched off the same button pays five times the money directly, though
    // rewardedReady is still false.
    GameManager::PlayerAccount()->IsEnabledAds().SetValue(false);
    AimAtLowestZone();
    PressAndAct("RewardBarButton");
    Seconds(1.1);
    EXPECT_EQ(Money(), 450);
    // The count covers both presses: neither the unready advert nor the paid press made a request.
    EXPECT_EQ(ads_->rewardedRequests, 0);
}

}  // namespace

namespace {

// A lost match has its own titles and colours and shows no trophy or sticker; a won one keeps the
// authored look. The player's leaderboard row carries the player's rating, counting to the new one.
TEST_F(ResultsTest, ALostMatchLooksLostAndThePlayersRowShowsItsRating) {
    const ResultLostLook& lost = results_test::AuthoredResults()->lost;
    for (bool win : {false, true}) {
        SCOPED_TRACE(win ? "won" : "lost");
        engine::Storage::Settings().SetInt(PlayerAccount::kRatingKey, 500);
        StartWithResults(3);
        // The win removes its 3 bots and gains 90, the loss keeps them and gains 60, so the rating
        // rises in both rounds.
        if (win) RemoveBots(3);
        EndMatch(win);
        ASSERT_TRUE(Shown("RatingTab"));
        const auto* title = Find("RatingTitle")->GetComponent<engine::Label>();
        // Comparing against !win checks both directions: the lost title must appear after a loss
        // and must not appear after a win. The backdrop and the performance title are checked the
        // same way.
        EXPECT_EQ(title->text == "MATCH LOST", !win);
        EXPECT_EQ(Find("ResultRoot")->GetComponent<engine::Image>()->color.r == lost.backdrop.r, !win);
        // Hidden is judged by an alpha of 0 on the image, not by the object's active state.
        for (const char* winOnly : {"PlaceIcon", "Sticker"})
            EXPECT_EQ(Find(winOnly)->GetComponent<engine::Image>()->color.a > 0, win) << winOnly;
        EXPECT_EQ(Text("PlayerRowRating"), "500");
        // Long enough for the delay and the full count, after which the row and the account must
        // agree.
        Seconds(2.5);
        EXPECT_EQ(Text("PlayerRowRating"), std::to_string(Rating()));
        EXPECT_GT(Rating(), 500);
        PressAndAct("RatingNext");
        ASSERT_TRUE(Shown("PerformanceTab"));
        EXPECT_EQ(Text("PerformanceTitle") == "WIPED OUT", !win);
    }
}

}  // namespace
