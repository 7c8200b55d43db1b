// The upgrade shop on a live stage: prices and levels, the half-brightness and advert faces, the
// effects on the player at once and in the next stage, and damaged stored levels.
#include <gtest/gtest.h>

#include "persistence/saved_int_variable.h"
#include "ui/shop/player_upgrade_controllers.h"
#include "ui/shop/shop_fixture.h"

namespace {

using shop_test::ShopTest;

const char* const kButtons[] = {"UpgradeSpeed", "UpgradeRadius", "UpgradeStart"};

// The label shows the stored level plus one. Stored level 0 reads LEVEL 1 at 10, and stored level
// 1 reads LEVEL 2 at 10 + 30 = 40.
TEST_F(ShopTest, ANewPlayerSeesLevelOneForTenAndOneBuyMakesItLevelTwoForForty) {
    NewStage(1000);
    for (const char* name : kButtons) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LevelText(name), "LEVEL 1");
        EXPECT_EQ(PriceText(name), "10 <sprite=0>");
        // Read again on each pass because the three buttons share one purse: it holds 1000, then
        // 990, then 980 before the respective buys.
        const int before = Money();
        Click(name);
        EXPECT_EQ(Money(), before - 10);
        EXPECT_EQ(LevelText(name), "LEVEL 2");
        EXPECT_EQ(PriceText(name), "40 <sprite=0>");
    }
    EXPECT_EQ(shop_->speed.level->GetCurrentValue(), 1);
    EXPECT_EQ(BuyEvents("upgrade: speed"), 1);
    EXPECT_EQ(BuyEvents("upgrade: radius"), 1);
    EXPECT_EQ(BuyEvents("upgrade: start_power"), 1);
}

TEST_F(ShopTest, MoneyExactlyThePriceIsAFullBrightFaceAndBuysDownToZero) {
    // Stored level 2 costs 10 + 2 * 30 = 70, exactly the money given below. This is the boundary
    // where "enough" must include equality.
    shop_->speed.level->SetValue(2);  // 70
    NewStage(70);
    EXPECT_FALSE(AdFace("UpgradeSpeed"));
    EXPECT_FLOAT_EQ(Brightness("UpgradeSpeed"), 1.0f);
    Click("UpgradeSpeed");
    EXPECT_EQ(Money(), 0);
    // The buy raises the stored level from 2 to 3, and the label adds one.
    EXPECT_EQ(LevelText("UpgradeSpeed"), "LEVEL 4");
}

TEST_F(ShopTest, AdvertFacesOfEveryUnaffordableButtonCollapseAfterOneUseUntilTheNextStage) {
    shop_->radius.level->SetValue(1);  // 40: the only one 15 does not cover besides none
    NewStage(15);
    EXPECT_FALSE(AdFace("UpgradeSpeed"));  // 10 is affordable
    EXPECT_TRUE(AdFace("UpgradeRadius"));
    EXPECT_NE(Says("UpgradeRadius").find("WATCH AD"), std::string::npos);
    EXPECT_EQ(Says("UpgradeSpeed"), "10 <sprite=0>");
    shop_->start.level->SetValue(3);  // 100, shown at the next refresh
    // No frame runs between this and the checks, so the buttons must redraw in response to the
    // money change itself. That redraw also picks up the start level set just above. With 5 in the
    // purse even the cheapest price, 10, is out of reach, so the advert face spreads to the other
    // two buttons.
    Account().Money().ForceSetNewValue(5);
    EXPECT_TRUE(AdFace("UpgradeSpeed"));
    EXPECT_TRUE(AdFace("UpgradeStart"));
    // The offer is reported once however many faces show it.
    int offers = 0;
    for (const auto& a : analytics_.ads) offers += a.placement == "start_upgrades" ? 1 : 0;
    // Two refreshes and three advert faces have gone by, yet the placement is reported a single
    // time.
    EXPECT_EQ(offers, 1);

    Click("UpgradeRadius");
    EXPECT_EQ(ads_->rewardedRequests, 1);
    // One tap spends the offer for all three buttons at once, before the advert has finished. They
    // fall back to the price at half brightness.
    for (const char* name : kButtons) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(AdFace(name));
        EXPECT_FLOAT_EQ(Brightness(name), 0.5f);
        EXPECT_NE(Says(name).find("<sprite=0>"), std::string::npos)
            << "a used-up offer shows the price again";
    }
    EXPECT_EQ(shop_->radius.level->GetCurrentValue(), 1);  // not before the advert is watched
    ads_->Complete();
    EXPECT_EQ(shop_->radius.level->GetCurrentValue(), 2);
    // The level was paid for by the advert, so the 5 stays untouched.
    EXPECT_EQ(Money(), 5);
    // Used up: a tap on a dimmed button does nothing.
    Click("UpgradeSpeed");
    EXPECT_EQ(shop_->speed.level->GetCurrentValue(), 0);
    EXPECT_EQ(Money(), 5);
    EXPECT_EQ(ads_->rewardedRequests, 1);
    // Another money change forces a redraw, which must not bring the spent offer back.
    Account().Money().ForceSetNewValue(4);
    EXPECT_FALSE(AdFace("UpgradeSpeed"));

    // Money stays at 4 and the speed upgrade still costs 10, so the new stage has reason to offer
    // the advert again.
    NewStage();
    EXPECT_TRUE(AdFace("UpgradeSpeed"));
}

TEST_F(ShopTest, AnAdvertWatchedAfterTheStageIsGoneGrantsNothingAndDoesNotCrash) {
    NewStage(0);
    // With no money the tap asks for an advert, which is left pending while the next stage
    // replaces this one.
    Click("UpgradeSpeed");
    NewStage();
    ads_->Complete();
    // The new stage has a speed button too. A level of 0 shows that it did not take over the
    // request made by the old one.
    EXPECT_EQ(shop_->speed.level->GetCurrentValue(), 0);
}

TEST_F(ShopTest, AStartBoostBoughtBeforeGameplayAddsPowerAtOnceAndLevelTimesPowerNextStage) {
    // 100 covers both buys below, 10 and then 40.
    NewStage(100);
    const int start = PlayerPower();
    Click("UpgradeStart");
    EXPECT_EQ(PlayerPower(), start + 1);
    Click("UpgradeStart");
    EXPECT_EQ(PlayerPower(), start + 2);

    NewStage();  // the levels are kept in the store across stages
    EXPECT_EQ(LevelText("UpgradeStart"), "LEVEL 3");
    // The player was spawned afresh, so the extra 2 can come just from the stored level: 2 levels
    // times 1 power.
    EXPECT_EQ(PlayerPower(), start + 2);
}

TEST_F(ShopTest, SpeedAndRadiusFollowTheStoredLevelOnTheFirstFrameAndEveryPurchase) {
    shop_->speed.level->SetValue(4);
    shop_->radius.level->SetValue(5);
    NewStage(1000);
    GroupCircle* circle = player_->GetGameObject().GetComponentInChildren<GroupCircle>();
    // Each level adds 0.02 to a multiplier of 1, so level 4 gives 1 + 4 * 0.02 = 1.08 and, for the
    // radius, level 5 gives 1.1.
    EXPECT_FLOAT_EQ(player_->MovementSpeedMult(), 1.08f);
    EXPECT_FLOAT_EQ(circle->RadiusMultiplier(), 1.1f);
    Stage().StartGameplay();
    Frames(1);
    // The fifth speed level costs 10 + 4 * 30 = 130 and takes the multiplier to 1 + 5 * 0.02 = 1.1
    // without a new stage.
    Click("UpgradeSpeed");  // mid-stage
    EXPECT_FLOAT_EQ(player_->MovementSpeedMult(), 1.1f);
}

TEST_F(ShopTest, ANegativeOrMistypedStoredLevelReadsAsZeroWithOneWarningAndTheRowIsKept) {
    // Written straight to the settings store, past the saved variables, to plant one value out of
    // range and one of the wrong type.
    engine::Storage::Settings().SetInt("UpgradeSpeedLevel", -7);
    engine::Storage::Settings().SetString("UpgradeGroupCircleLevel", "many");
    NewStage(1000);
    EXPECT_EQ(LevelText("UpgradeSpeed"), "LEVEL 1");
    EXPECT_EQ(PriceText("UpgradeSpeed"), "10 <sprite=0>");
    EXPECT_EQ(LevelText("UpgradeRadius"), "LEVEL 1");
    EXPECT_FLOAT_EQ(player_->MovementSpeedMult(), 1.0f);
    // Reading a damaged row must not rewrite it. The stored value stays as it was until a purchase
    // replaces it.
    EXPECT_EQ(engine::Storage::Settings().GetInt("UpgradeSpeedLevel"), -7);
    EXPECT_EQ(engine::Storage::Settings().GetString("UpgradeGroupCircleLevel"), "many");
    int warnings = 0;
    for (const auto& m : log_.Messages(engine::LogLevel::Warning))
        warnings += m.find("UpgradeSpeedLevel") != std::string::npos ? 1 : 0;
    // The level is needed for the label, the price and the player's speed, but the bad row is
    // reported once and not at each read.
    EXPECT_EQ(warnings, 1);
    Click("UpgradeSpeed");  // a purchase replaces the damaged row with level 1
    EXPECT_EQ(engine::Storage::Settings().GetInt("UpgradeSpeedLevel"), 1);
}

TEST_F(ShopTest, ASectionWithoutTheShopRemovesItButTheStoredLevelsStillApply) {
    shop_->speed.level->SetValue(2);
    NewStage();
    EXPECT_NE(Find("Shop"), nullptr);
    // Changed while a stage is live, so it shows its effect when the next stage is built.
    config_->levelContainerAsset->CurrentLevelSections()->IsEnabledShop = false;
    // The first stage may already have reported an offer, and that entry would fail the check
    // below.
    analytics_.ads.clear();
    // With no money no upgrade is affordable, which is just when a shop that was present would
    // offer the advert.
    NewStage(0);
    EXPECT_EQ(Find("Shop"), nullptr);
    for (const auto& a : analytics_.ads) EXPECT_NE(a.placement, "start_upgrades");  // never offered
    // The effects hang on the player and not on the shop's screen, so level 2 still gives 1 + 2 *
    // 0.02 = 1.04.
    EXPECT_FLOAT_EQ(player_->MovementSpeedMult(), 1.04f);
}

}  // namespace
