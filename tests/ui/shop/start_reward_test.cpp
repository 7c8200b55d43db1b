// The start reward: offered only when an advert is ready on the first frame, used once.
#include <gtest/gtest.h>

#include "ui/shop/shop_fixture.h"

namespace {

using shop_test::ShopTest;

TEST_F(ShopTest, NoAdvertReadyOnTheFirstFrameMeansNoStartReward) {
    ads_->rewardedReady = false;
    NewStage();
    EXPECT_EQ(Find("StartReward"), nullptr);
}

TEST_F(ShopTest, TheStartRewardAddsTenPowerAfterTheAdvertAndGoes) {
    NewStage();
    const int start = PlayerPower();
    Click("StartReward");
    Click("StartReward");  // a second tap while the advert runs asks for nothing more
    EXPECT_EQ(ads_->rewardedRequests, 1);
    EXPECT_EQ(PlayerPower(), start);
    ads_->Complete();
    Frames(1);
    EXPECT_EQ(PlayerPower(), start + 10);
    EXPECT_EQ(Find("StartReward"), nullptr);
}

TEST_F(ShopTest, AnAdvertGoneBeforeTheTapRemovesTheButtonWithoutAReward) {
    NewStage();
    const int start = PlayerPower();
    ads_->rewardedReady = false;
    Click("StartReward");
    EXPECT_EQ(Find("StartReward"), nullptr);
    EXPECT_EQ(PlayerPower(), start);
}

TEST_F(ShopTest, WithAdvertsSwitchedOffTheTapGrantsThePowerAtOnce) {
    NewStage();
    Account().IsEnabledAds().SetValue(false);
    const int start = PlayerPower();
    Click("StartReward");
    EXPECT_EQ(PlayerPower(), start + 10);
    EXPECT_EQ(ads_->rewardedRequests, 0);
    EXPECT_EQ(Find("StartReward"), nullptr);
}

TEST_F(ShopTest, ATapAfterTheCrowdIsDestroyedAddsNothingAndRemovesTheButton) {
    NewStage();
    Account().IsEnabledAds().SetValue(false);
    Health& health = player_->CharactersInsideController()->Health();
    health.Destroy();  // the player object goes at the end of this frame
    Get<engine::Button>("StartReward").onClick.Invoke();
    EXPECT_EQ(health.Value(), 0);
    EXPECT_TRUE(health.IsDead());
    Frames(1);
    EXPECT_EQ(Find("StartReward"), nullptr);
}

}  // namespace
