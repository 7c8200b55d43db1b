// The laid-out before-match screen under real pointer input, the stage strip and the first-touch hint.
#include <gtest/gtest.h>

#include "content/level_builder.h"
#include "persistence/saved_int_variable.h"
#include "ui/hud/u_level_stages.h"
#include "ui/shop/shop_fixture.h"

namespace {

using shop_test::ShopTest;

// The order of presses matters: buying spends all 10 coins, which is what makes the red colour
// unaffordable later. Each shop press must be taken by its button and not reach the area that
// starts the match.
TEST_F(ShopTest, APressOnAShopButtonBuysWithoutStartingAndAPressElsewhereStarts) {
    NewStage(10);
    ASSERT_NE(Find("hint"), nullptr);
    Press("UpgradeSpeed");
    EXPECT_EQ(shop_->speed.level->GetCurrentValue(), 1);
    // The first speed upgrade costs the whole 10.
    EXPECT_EQ(Money(), 0);
    EXPECT_FALSE(Stage().IsGameplayStarted());
    EXPECT_EQ(Find("hint"), nullptr);  // gone at the first touch

    Press("OpenVisualShop");
    EXPECT_TRUE(Find("VisualShop")->ActiveSelf());
    Press("TabColors");
    Press("ColorRed");  // unaffordable: a preview
    // The preview changes the player's colour at once without a purchase, so leaving the shop has
    // to put Blue back.
    EXPECT_EQ(player_->BaseColorSchemeName(), ColorSchemeName::Red);
    Press("BackToUpgrades");
    EXPECT_EQ(player_->BaseColorSchemeName(), ColorSchemeName::Blue);
    EXPECT_FALSE(Stage().IsGameplayStarted());

    PressAt({540, 1200});  // the arena between the strip and the shop
    EXPECT_TRUE(Stage().IsGameplayStarted());
}

TEST_F(ShopTest, TheStageStripMarksPassedLevelsGreenAndTheCurrentOneYellow) {
    struct Case {
        int storedLevel;
        int greens;
    };
    // A first stage is started so that the config can be edited; the strip under test comes from
    // the later NewStage.
    StartStage();
    auto& section = *config_->levelContainerAsset->levelSectionsContainers[0];
    std::vector<engine::TemplateRef> levels;
    for (int i = 0; i < 4; ++i) levels.push_back(MakeLevelTemplate({"L", {80, 80}}));
    // Four level templates make four markers on the strip.
    section.SetLevelTemplates(levels);
    for (Case c : {Case{0, 0}, Case{2, 2}}) {
        SCOPED_TRACE(c.storedLevel);
        // The level is stored before NewStage, because the strip is coloured for the level that is
        // current when the stage is built.
        GameManager::PlayerAccount()->CurrentLevel().SetValue(c.storedLevel);
        NewStage();
        auto& strip = Get<ULevelStages>("stageStrip");
        // A fatal check, because the loop below indexes four markers.
        ASSERT_EQ(strip.levelStageImgs.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const engine::Color color = strip.levelStageImgs[static_cast<size_t>(i)]->color;
            // The stored level counts from 0 and equals the number of levels passed. With 2
            // stored, markers 0 and 1 are green, 2 is yellow and 3 keeps the plain marker colour.
            if (i < c.greens)
                EXPECT_EQ(color, (engine::Color{0, 1, 0, 1})) << i;
            else if (i == c.greens)
                EXPECT_EQ(color, (engine::Color{1, 0.92156863f, 0.015686275f, 1})) << i;
            else
                EXPECT_EQ(color, shop_->Color("stageMarker")) << i;
        }
    }
}

TEST_F(ShopTest, TheStageStripShowsTheSectionIconsAndGoesWhenTheSectionHasNoStrip) {
    StartStage();
    auto& section = *config_->levelContainerAsset->levelSectionsContainers[0];
    section.sectionsIcon = "icons/section_canyon";
    // Changes to the section show only in a newly built stage, so each edit is followed by
    // NewStage.
    NewStage();
    // The icon's name in the section is turned into a sprite, and both ends of the strip show the
    // same one.
    EXPECT_EQ(Get<ULevelStages>("stageStrip").firstIconImg->sprite, sprites::kShopSectionCanyon);
    EXPECT_EQ(Get<ULevelStages>("stageStrip").secondIconImg->sprite, sprites::kShopSectionCanyon);
    section.IsEnabledStagesUI = false;
    NewStage();
    EXPECT_EQ(Find("stageStrip"), nullptr);
}

}  // namespace

namespace {

// The first-touch hint stands clear of the player's crowd, which the camera keeps in the middle
// of the screen, and of the screen's buttons, at every moment of its motion.
TEST_F(ShopTest, TheDragHintNeverCoversTheCrowdOrTheButtons) {
    NewStage(10);
    const float w = static_cast<float>(World().ScreenWidth()), h = static_cast<float>(World().ScreenHeight());
    // The box kept free for the crowd is the middle of the screen: 30 to 70 percent of the width
    // and 35 to 65 percent of the height.
    const engine::Rect crowd{w * 0.3f, h * 0.35f, w * 0.4f, h * 0.3f};
    // Strict comparisons mean that rectangles which only share an edge do not overlap: 0 to 10 and
    // 10 to 20 are clear of each other.
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && a.x + a.width > b.x && a.y < b.y + b.height && a.y + a.height > b.y;
    };
    std::vector<std::pair<std::string, engine::Rect>> keepClear{{"the crowd", crowd}};
    // The button rectangles are read once, before the loop; only the hint is measured again at
    // each sample.
    for (const char* name :
         {"StartReward", "OpenVisualShop", "UpgradeSpeed", "UpgradeRadius", "UpgradeStart"})
        keepClear.push_back({name, Get<engine::RectTransform>(name).ScreenRect()});
    // 180 frames in steps of 6 give 30 samples of the motion. A shift that lasts fewer than 6
    // frames could fall between two of them.
    for (int frame = 0; frame < 180; frame += 6) {
        ASSERT_NE(Find("hint"), nullptr);
        for (auto* rect : Find("hint")->GetComponentsInChildren<engine::RectTransform>()) {
            const engine::GameObject& o = rect->GetGameObject();
            // Only elements with an image or a label draw something. Plain containers may be
            // larger than what they hold and are left out.
            if (!o.GetComponent<engine::Image>() && !o.GetComponent<engine::Label>()) continue;
            for (const auto& [what, r] : keepClear)
                EXPECT_FALSE(overlap(rect->ScreenRect(), r))
                    << o.Name() << " covers " << what << " at frame " << frame;
        }
        // Advancing at the end of the round means that the hint's starting position is checked as
        // well.
        Frames(6);
    }
}

}  // namespace
