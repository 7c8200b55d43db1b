// The match HUD and the results screens of the main scene, driven through the stage lifecycle and the
// real pointer input.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/gameplay_hud.h"
#include "content/main_scene.h"
#include "content/results_screen.h"
#include "engine/assets.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "frame/frame_fixture.h"
#include "ui/hud/enemy_arrow.h"
#include "ui/hud/u_kill_counter.h"
#include "ui/sprites.h"

namespace {

using frame_test::FrameTest;
using frame_test::MakeCatalogue;
using frame_test::MakeConfig;

class HudTest : public FrameTest {
protected:
    engine::GameObject* Find(const char* name) { return World().FindByName(name); }
    bool Shown(const char* name) {
        engine::GameObject* o = Find(name);
        return o && o->ActiveInHierarchy();
    }
    std::string LabelOf(engine::GameObject* o) { return o->GetComponent<engine::Label>()->text; }
    void Tap() {
        engine::Vector2 centre{World().ScreenWidth() * 0.5f, World().ScreenHeight() * 0.5f};
        World().GetInput().PointerDown(centre);
        Frames(1);
        World().GetInput().PointerUp(centre);
        Frames(1);
    }
};

TEST_F(HudTest, BeforeGameplayPanelShowsTheLevelUntilTheTapThenTheGameplayPanel) {
    SetStoredLevel(3);
    StartMainScene(MakeConfig(MakeCatalogue({{10}}, 0)));
    Frames(1);
    EXPECT_TRUE(Shown("BeforeGameplay"));
    EXPECT_FALSE(Shown("Gameplay"));
    EXPECT_EQ(LabelOf(Find("LevelNumber")), "LEVEL 4");

    Tap();
    EXPECT_TRUE(GameManager::StageManager()->IsGameplayStarted());
    EXPECT_FALSE(Shown("BeforeGameplay"));
    EXPECT_TRUE(Shown("Gameplay"));
}

TEST_F(HudTest, ResultsReplaceTheHudAfterTheDelayAndNextStartsTheNextStage) {
    MainSceneSettings scene = frame_test::TestScene();
    scene.results = LoadResultsScreenSettings(engine::Assets(THRONG_SOURCE_DATA_DIR));
    StartMainScene(MakeConfig(MakeCatalogue({{10}}, 0), 0.5f, 0.5f), scene);
    Frames(1);
    Tap();
    GameManager::StageManager()->WinGame();
    EXPECT_TRUE(Shown("HUD"));  // not at the moment the level ends
    EXPECT_FALSE(Shown("ResultRoot"));
    Frames(30);
    EXPECT_FALSE(Shown("HUD"));
    ASSERT_TRUE(Shown("RatingTab"));
    EXPECT_EQ(LabelOf(Find("PlaceText")), "1st");

    engine::Ref<StageManager> finished(GameManager::StageManager());
    for (const char* next : {"RatingNext", "PerformanceNext"}) {
        Frames(30);  // the button has grown in
        Find(next)->GetComponent<engine::Button>()->onClick.Invoke();
        Frames(10);  // its squash, then its action
    }
    Frames(70);                                       // the money counts up for a second
    EXPECT_FALSE(finished);                           // that stage is gone...
    ASSERT_NE(GameManager::StageManager(), nullptr);  // ...and a new one runs
    EXPECT_TRUE(Shown("BeforeGameplay"));
    EXPECT_EQ(LabelOf(Find("LevelNumber")), "LEVEL 2");
    EXPECT_EQ(GameManager::PlayerAccount()->Money().CurrentAmount(), 90);
    EXPECT_EQ(GameManager::PlayerAccount()->Rating().CurrentAmount(), 90);
}

// Everything the HUD draws during the match stays off the middle of the screen, where the camera
// keeps the player's crowd (the threat arrow, which belongs on the crowd's circle, aside).
TEST_F(HudTest, NothingOfTheMatchHudCoversThePlayersCrowd) {
    StartMainScene(MakeConfig(MakeCatalogue({{10}}, 0)));
    Frames(1);
    Tap();
    ASSERT_TRUE(Shown("Gameplay"));
    const float w = static_cast<float>(World().ScreenWidth()), h = static_cast<float>(World().ScreenHeight());
    const engine::Rect crowd{w * 0.3f, h * 0.35f, w * 0.4f, h * 0.3f};
    auto overlaps = [&](const engine::Rect& r) {
        return r.x < crowd.x + crowd.width && r.x + r.width > crowd.x && r.y < crowd.y + crowd.height &&
               r.y + r.height > crowd.y;
    };
    // The pause panel and the dimming of a lost match cover everything on purpose; the arrow
    // belongs on the crowd's circle; the markers are placed on the edges as they show (their own
    // tests).
    auto exempt = [](engine::GameObject& o) {
        for (engine::Transform* t = &o.GetTransform(); t; t = t->Parent()) {
            const std::string& n = t->GetGameObject().Name();
            if (n == "PausePanel" || n == "LossFade" || n == "EnemyArrow" || n == "EnemyPointers")
                return true;
        }
        return false;
    };
    int checked = 0;
    for (const char* canvas : {"HUD", "PauseCanvas"}) {
        for (auto* rect : Find(canvas)->GetComponentsInChildren<engine::RectTransform>(true)) {
            engine::GameObject& o = rect->GetGameObject();
            const auto* image = o.GetComponent<engine::Image>();
            const auto* label = o.GetComponent<engine::Label>();
            // Drawn now or later in the match (pop-ups, the kill banner), whether shown yet or not.
            if (exempt(o) || (!image && !label)) continue;
            engine::Rect r = rect->ScreenRect();
            if (o.Name() == "KilledAnnouncer")  // measured where it stops, not off screen
                r.x = UKillCounter::kAnnouncerShownX *
                      Find("HUD")->GetComponent<engine::Canvas>()->ScaleFactor();
            if (o.Name() == "TapToStart" || o.Name() == "TapToStartText" ||
                !o.GetComponentInParent<engine::Canvas>())
                continue;  // the pre-match screen
            if (o.GetTransform().Parent() &&
                o.GetTransform().Parent()->GetGameObject().Name() == "BeforeGameplay")
                continue;
            ++checked;
            EXPECT_FALSE(overlaps(r))
                << o.Name() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        }
    }
    EXPECT_GT(checked, 10);
}

// The shipped counters (top right) each stand on a dark pill that holds their whole text rect, and
// the pills keep clear of each other, of the rest of the HUD's top and of the markers' free area.
TEST_F(HudTest, TheCountersStandOnTheirOwnPillsClearOfTheRestOfTheHud) {
    MainSceneSettings scene = frame_test::TestScene();
    scene.hud = std::make_shared<const HudLayout>(LoadHudLayout(engine::Assets(THRONG_SOURCE_DATA_DIR)));
    StartMainScene(MakeConfig(MakeCatalogue({{10}}, 0)), scene);
    Frames(1);
    Tap();
    ASSERT_TRUE(Shown("Gameplay"));
    auto rectOf = [&](const char* name) {
        return Find(name)->GetComponent<engine::RectTransform>()->ScreenRect();
    };
    auto apart = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    const float h = static_cast<float>(World().ScreenHeight());
    const float scale = Find("HUD")->GetComponent<engine::Canvas>()->ScaleFactor();
    const char* counters[] = {"KillCount", "Money", "Rating"};
    std::vector<engine::Rect> pills;
    for (const char* name : counters) {
        engine::GameObject& text = *Find(name);
        ASSERT_NE(text.GetComponent<engine::Label>(), nullptr) << name;
        engine::GameObject& pill = text.GetTransform().Parent()->GetGameObject();
        const auto* image = pill.GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->sprite, sprites::kPanel) << name;
        EXPECT_GE(image->color.a, 0.5f) << name;
        EXPECT_LT(image->color.r + image->color.g + image->color.b, 1.0f) << name;  // dark under white digits
        const engine::Rect p = pill.GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Rect t = rectOf(name);
        EXPECT_TRUE(t.x >= p.x && t.x + t.width <= p.x + p.width && t.y >= p.y &&
                    t.y + t.height <= p.y + p.height)
            << name;
        EXPECT_GE(p.y, h - scale * scene.hud->markerTopInset) << name << " reaches below the HUD band";
        for (const char* other : {"GameLeaderboard", "PauseButton", "ZoneTimer"})
            EXPECT_TRUE(apart(p, rectOf(other))) << name << " overlaps " << other;
        for (const engine::Rect& earlier : pills) EXPECT_TRUE(apart(p, earlier)) << name;
        pills.push_back(p);
    }
}

}  // namespace
