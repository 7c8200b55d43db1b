// The visual shop on a live stage: two-tap purchase with preview, previews only when unaffordable,
// one pending first tap per tab, selection frames, the open button's pulse, and previews that never
// reach the save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/tween.h"
#include "ui/shop/shop_fixture.h"

namespace {

using shop_test::ShopTest;

// Adds lookups for the visual shop and keeps two notions of colour apart: Worn is what the player
// object shows now, Stored is what the account has saved. A preview makes them differ, and a
// purchase or selection brings them together.
class VisualShopTest : public ShopTest {
protected:
    void OpenColors(int money) {
        NewStage(money);
        Click("OpenVisualShop");
        Click("TabColors");
    }
    // Looks the item up as a colour button, so Framed and Locked, which build on it, work for
    // colours and not for skins. ItemPrice searches by the base type instead.
    UBaseVisualButton& Item(const std::string& name) { return Get<UBuyColorButton>(name); }
    std::string ItemPrice(const std::string& name) {
        engine::GameObject* o = Find(name);
        return o->GetComponentInChildren<UBaseVisualButton>(true)->priceText->text;
    }
    // The selection frame is shown through the main image's alpha, and just a fully opaque one
    // counts as selected.
    bool Framed(const std::string& name) { return Item(name).mainImg->color.a == 1.0f; }
    bool Locked(const std::string& name) { return Item(name).lockedVisualObj->ActiveSelf(); }
    ColorSchemeName Worn() { return player_->BaseColorSchemeName(); }
    ColorSchemeName Stored() { return Account().CurrentPlayerColor().Value(); }
};

TEST_F(VisualShopTest, AnAffordableItemIsPreviewedAtTheFirstTapAndBoughtSelectedAndStoredAtTheSecond) {
    // The price must be met, not exceeded, so 150 is the smallest purse that lets the first tap
    // arm the purchase.
    OpenColors(150);  // Red's price exactly
    EXPECT_EQ(ItemPrice("ColorRed"), "150 <sprite=0>");
    EXPECT_TRUE(Locked("ColorRed"));
    Click("ColorRed");
    EXPECT_EQ(ItemPrice("ColorRed"), "BUY <sprite=0>");
    EXPECT_EQ(Worn(), ColorSchemeName::Red);
    // After the first tap the player wears Red while the account still holds Blue and the money is
    // untouched: a preview, not yet a purchase.
    EXPECT_EQ(Stored(), ColorSchemeName::Blue);
    EXPECT_EQ(Money(), 150);

    Click("ColorRed");
    EXPECT_EQ(Money(), 0);
    EXPECT_FALSE(Locked("ColorRed"));
    // The label must leave its BUY state once the item is owned, or it would seem to ask for
    // another payment.
    EXPECT_EQ(ItemPrice("ColorRed"), "150 <sprite=0>");
    EXPECT_TRUE(Framed("ColorRed"));
    EXPECT_FALSE(Framed("ColorBlue"));
    EXPECT_EQ(Stored(), ColorSchemeName::Red);
    EXPECT_TRUE(Account().AvailablePlayerColors().Contains(ColorSchemeName::Red));
    EXPECT_EQ(BuyEvents("color: Red"), 1);
}

TEST_F(VisualShopTest, AnUnaffordableItemIsOnlyPreviewedAtEveryTap) {
    // One coin short of Red's price. Without enough money a tap does not arm the purchase, so the
    // second and third taps behave like the first and the label does not turn to BUY.
    OpenColors(149);
    for (int tap = 0; tap < 3; ++tap) {
        Click("ColorRed");
        EXPECT_EQ(ItemPrice("ColorRed"), "150 <sprite=0>");
        EXPECT_EQ(Worn(), ColorSchemeName::Red);
    }
    EXPECT_EQ(Money(), 149);
    EXPECT_TRUE(Locked("ColorRed"));
    EXPECT_EQ(Stored(), ColorSchemeName::Blue);
    EXPECT_EQ(BuyEvents("color: Red"), 0);
}

TEST_F(VisualShopTest, AFirstTapOnAThenATapOnBCancelsA) {
    OpenColors(1000);
    Click("ColorRed");
    // Arming Green disarms Red, so the later tap on Red counts as its first again. Without that
    // reset it would buy Red with no fresh confirmation, and the money would drop to 850.
    Click("ColorGreen");
    EXPECT_EQ(ItemPrice("ColorRed"), "150 <sprite=0>");
    EXPECT_EQ(ItemPrice("ColorGreen"), "BUY <sprite=0>");
    Click("ColorRed");  // a first tap again
    EXPECT_EQ(ItemPrice("ColorRed"), "BUY <sprite=0>");
    EXPECT_EQ(Money(), 1000);
    EXPECT_TRUE(Locked("ColorRed"));
}

TEST_F(VisualShopTest, ATapOnAnOwnedItemSelectsItAndClearsTheOtherFrames) {
    NewStage(0);
    // Purple is put among the owned colours directly, before the shop is opened. With no money in
    // the purse, the change of selection below cannot have come from a purchase.
    Account().AvailablePlayerColors().TryAddUnique(ColorSchemeName::Purple);
    Click("OpenVisualShop");
    Click("TabColors");
    EXPECT_TRUE(Framed("ColorBlue"));
    Click("ColorPurple");
    EXPECT_TRUE(Framed("ColorPurple"));
    EXPECT_FALSE(Framed("ColorBlue"));
    EXPECT_EQ(Stored(), ColorSchemeName::Purple);
    EXPECT_EQ(Worn(), ColorSchemeName::Purple);
}

TEST_F(VisualShopTest, APreviewNeverReachesTheSaveAndTheUpgradesPanelBringsBackTheStoredLook) {
    OpenColors(0);
    Click("ColorYellow");
    Click("TabSkins");
    Click("SkinVenom");
    // The colour preview outlasts both the switch of tabs and a skin preview on top of it, so the
    // two are held side by side.
    EXPECT_EQ(Worn(), ColorSchemeName::Yellow);
    EXPECT_EQ(Stored(), ColorSchemeName::Blue);
    EXPECT_EQ(Account().CurrentPlayerSkin().Value(), SkinName::Soldier);
    // Leaving the visual shop drops both previews and dresses the player from the account again:
    // Blue and Soldier, the values that were stored throughout.
    Click("BackToUpgrades");
    EXPECT_EQ(Worn(), ColorSchemeName::Blue);
    EXPECT_EQ(player_->CharactersInsideController()->charactersInsideContainer->skinName, SkinName::Soldier);
    EXPECT_TRUE(Find("UpgradesPanel")->ActiveSelf());
    EXPECT_FALSE(Find("VisualShop")->ActiveSelf());
    EXPECT_EQ(ads_->interstitialRequests, 0);  // "Shop" is asked for, but not before the fourth level
}

TEST_F(VisualShopTest, TheCameraFollowsTheVisualShopOpenEvent) {
    NewStage(0);
    // The camera is created after the screen and given a frame to start, so that it is listening
    // before the shop opens. It then follows the shop both ways, on opening and on going back.
    auto& camera = World().CreateObject("Main Camera").AddComponent<CameraController>();
    Frames(1);
    EXPECT_FALSE(camera.IsVisualShopOpen());
    Click("OpenVisualShop");
    EXPECT_TRUE(camera.IsVisualShopOpen());
    Click("BackToUpgrades");
    EXPECT_FALSE(camera.IsVisualShopOpen());
}

TEST_F(VisualShopTest, TheOpenButtonPulsesAndShowsItsBadgeOnlyWhenSomethingIsAffordable) {
    struct Case {
        int money;
        bool pulses;
    };
    // For a new player the cheapest item costs 150, so 149 and 150 lie on either side of the
    // boundary.
    for (Case c : {Case{0, false}, Case{149, false}, Case{150, true}}) {
        SCOPED_TRACE(c.money);
        // A new stage for each amount, so every case looks at a button that was built with that
        // amount in the purse.
        NewStage(c.money);
        auto& open = Get<UOpenVisualShopButton>("OpenVisualShop");
        EXPECT_EQ(open.IsPulsing(), c.pulses);
        EXPECT_EQ(open.activateOnCanBuyObjs[0]->ActiveSelf(), c.pulses);
        // Long enough for a pulse to have visibly enlarged the button, while a button that does
        // not pulse must still be at exactly 1.
        Seconds(0.2);
        const float scale = open.GetTransform().LocalScale().x;
        if (c.pulses)
            EXPECT_GT(scale, 1.0f);
        else
            EXPECT_FLOAT_EQ(scale, 1.0f);
    }
}

TEST_F(VisualShopTest, OwnedItemsAndTheChoiceSurviveTheNextStage) {
    OpenColors(150);
    Click("ColorRed");
    Click("ColorRed");
    // The scene is reloaded with the purse left at 0, so the unlocked item, its frame and the worn
    // colour can come just from what the account kept.
    NewStage();
    Click("OpenVisualShop");
    Click("TabColors");
    EXPECT_FALSE(Locked("ColorRed"));
    EXPECT_TRUE(Framed("ColorRed"));
    EXPECT_EQ(Worn(), ColorSchemeName::Red);
}

// The shipped tabs hold one row of skins and two rows of colours: either block stands in the middle
// of the grid (no empty lower half under a single row), and the tab buttons stay put across switches.
TEST_F(VisualShopTest, EachTabsItemsStandInTheMiddleOfTheGridAndTheTabsStayPut) {
    NewStage(0);
    Click("OpenVisualShop");
    auto screenRect = [](engine::GameObject& o) {
        return o.GetComponent<engine::RectTransform>()->ScreenRect();
    };
    // Taken while the skins tab is open, as the reference that both tab buttons are held to after
    // each switch.
    const engine::Rect skinsTab = screenRect(*Find("TabSkins")), colorsTab = screenRect(*Find("TabColors"));
    auto expectMiddle = [&](const char* tabName, size_t count) {
        SCOPED_TRACE(tabName);
        std::vector<UBaseVisualButton*> items =
            Find(tabName)->GetComponentsInChildren<UBaseVisualButton>(false);
        ASSERT_EQ(items.size(), count);
        // The grid is the items' common parent. It is found through the first item, which is why
        // the count is asserted before this point.
        const engine::Rect grid =
            screenRect(items[0]->GetGameObject().GetTransform().Parent()->GetGameObject());
        // The extremes start beyond any screen position, so the first item replaces both. Heights
        // grow upwards here: an item's top is its y plus its height.
        float top = -1e9f, bottom = 1e9f;
        for (UBaseVisualButton* item : items) {
            const engine::Rect r = screenRect(item->GetGameObject());
            top = std::max(top, r.y + r.height);
            bottom = std::min(bottom, r.y);
        }
        EXPECT_LE(top, grid.y + grid.height + 0.5f);
        EXPECT_GE(bottom, grid.y - 0.5f);
        // Compares the middle of the whole block with the middle of the grid. A single row pushed
        // to the top would pass the two bounds checks above but fail this one.
        EXPECT_NEAR((top + bottom) * 0.5f, grid.Center().y, 0.5f);
        EXPECT_EQ(screenRect(*Find("TabSkins")).y, skinsTab.y);
        EXPECT_EQ(screenRect(*Find("TabColors")).y, colorsTab.y);
    };
    expectMiddle("SkinTab", shop_->skins.size());
    Click("TabColors");
    expectMiddle("ColorTab", shop_->colors.size());
    // Going back to the first tab checks that a round trip leaves neither the items nor the tab
    // buttons shifted.
    Click("TabSkins");
    expectMiddle("SkinTab", shop_->skins.size());
}

}  // namespace
