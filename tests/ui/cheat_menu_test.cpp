/*
 * Drives the cheat menu with pointer taps on a 1080 x 1920 screen and checks the labels, stored
 * settings and player account that result. Start builds a new world with both scenes; Press looks
 * a button up by name and taps the middle of its rectangle, so a missing or inactive button fails
 * the test. The first test is one long sequence in which each step builds on the values left by
 * the steps before it. The second starts the main scene afresh for each case, taps near a corner
 * at a set pace and looks at which scene is active.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/cheat_scene.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "frame/frame_fixture.h"
#include "ui/cheats/cheat_menu.h"

namespace {

using frame_test::MakeCatalogue;
using frame_test::MakeConfig;
using frame_test::TestScene;

class CheatMenuTest : public frame_test::FrameTest {
protected:
    // A world with both scenes, started in the given one.
    void Start(const char* scene) {
        world_ = std::make_unique<engine::World>();
        driver_ = std::make_unique<engine::FixedStepDriver>(*world_);
        world_->SetScreenSize(1080, 1920);
        auto config = MakeConfig(MakeCatalogue({{5}}, 0));
        // Both scenes are registered whichever one starts, since Play and the corner gesture
        // switch between them.
        RegisterMainScene(*world_, config, TestScene());
        RegisterCheatScene(*world_, config, TestScene());
        world_->LoadSceneImmediate(scene);
        Frames(1);
    }
    void TapAt(engine::Vector2 pixel) {
        // Down and up fall in separate frames, so one tap takes two frames.
        World().GetInput().PointerDown(pixel);
        Frames(1);
        World().GetInput().PointerUp(pixel);
        Frames(1);
    }
    void Press(const char* button) {
        engine::GameObject* o = World().FindByName(button);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(o, nullptr) << button;
        ASSERT_TRUE(o->ActiveInHierarchy()) << button;
        engine::Rect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
        TapAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    std::string Text(const char* label) {
        return World().FindByName(label)->GetComponent<engine::Label>()->text;
    }
    // A key never stored reads as -1, which differs from both the 0 and the 1 of a switch.
    static int Int(const char* key) { return engine::Storage::Settings().GetInt(key).value_or(-1); }
};

TEST_F(CheatMenuTest, EveryCheatWorksThroughItsButton) {
    engine::LogCapture log;
    Start(GameManager::kCheatSceneName);
    EXPECT_TRUE(log.Errors().empty()) << "no level in the cheat scene is no fault";
    EXPECT_EQ(Text("LevelText"), "LEVEL 1");
    EXPECT_EQ(Int(CheatMenu::kDarkModeKey), 1) << "dark unless stored otherwise, written on first read";

    Press("LevelUp10");
    Press("LevelUp");
    EXPECT_EQ(StoredLevel(), 11);
    EXPECT_EQ(Text("LevelText"), "LEVEL 12");
    // Thirteen presses from level 11 are two more than it takes to reach 0, so the floor is tried
    // twice.
    for (int i = 0; i < 13; ++i) Press("LevelDown");
    EXPECT_EQ(StoredLevel(), 0) << "never below the first level";

    Press("AddMoney");
    Press("AddRating");
    EXPECT_EQ(GameManager::PlayerAccount()->Money().CurrentAmount(), 1000);
    EXPECT_EQ(GameManager::PlayerAccount()->Rating().CurrentAmount(), 100);
    EXPECT_EQ(Text("MoneyText"), "MONEY 1000");
    Press("ToggleAds");
    EXPECT_FALSE(GameManager::PlayerAccount()->IsEnabledAds().Value());
    EXPECT_EQ(Text("AdsText"), "ADS: OFF");
    Press("DarkMode");
    EXPECT_EQ(Int(CheatMenu::kDarkModeKey), 0);
    EXPECT_EQ(Text("DarkModeText"), "DARK MODE: OFF");

    // The reset asks first; "no" keeps everything, "yes" clears the settings store.
    Press("LevelUp");
    Press("ResetSave");
    Press("ResetNo");
    EXPECT_EQ(GameManager::PlayerAccount()->Money().CurrentAmount(), 1000);
    Press("AddRating");  // the menu takes taps again
    EXPECT_EQ(GameManager::PlayerAccount()->Rating().CurrentAmount(), 200);
    Press("ResetSave");
    Press("ResetYes");
    EXPECT_EQ(GameManager::PlayerAccount()->Money().CurrentAmount(), 0);
    EXPECT_EQ(StoredLevel(), 0);
    EXPECT_EQ(Text("LevelText"), "LEVEL 1");

    Press("Play");
    EXPECT_EQ(World().ActiveSceneName(), StageManager::kMainSceneName);
}

TEST_F(CheatMenuTest, FiveQuickTapsInTheTopLeftCornerOpenTheMenu) {
    struct Case {
        const char* what;
        int cornerTaps;
        bool tapElsewhereBeforeLast;
        double gapSeconds;
        bool opens;
    };
    const Case cases[] = {
        {"five quick taps", 5, false, 0.2, true},
        {"four", 4, false, 0.2, false},
        {"a tap elsewhere starts over", 5, true, 0.2, false},
        {"too slow", 5, false, 0.9, false},
    };
    for (const Case& c : cases) {
        Start(StageManager::kMainSceneName);
        AddCheatGesture(World());
        // Pixel y grows upwards, so 1900 of 1920 is near the top.
        const engine::Vector2 corner{40, 1900};
        for (int i = 0; i < c.cornerTaps; ++i) {
            // Comes between the fourth and fifth corner taps: the corner still gets five, but only
            // one after the interruption.
            if (c.tapElsewhereBeforeLast && i == c.cornerTaps - 1) TapAt({540, 960});
            TapAt(corner);
            driver_->Seconds(c.gapSeconds);
        }
        Frames(1);
        EXPECT_EQ(World().ActiveSceneName() == GameManager::kCheatSceneName, c.opens) << c.what;
    }
}

}  // namespace
