// The off-screen bot pointers of the HUD, driven by real bots, a real camera and the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "arena/arena_fixture.h"
#include "arena/pointer_indicator_core.h"
#include "crowd/character_color_scheme.h"
#include "engine/camera.h"
#include "engine/ui.h"
#include "ui/hud/edge_marker_stack.h"
#include "ui/hud/enemy_pointers_builder.h"
#include "ui/hud/u_enemy_pointer.h"
#include "ui/hud/u_enemy_pointer_controller.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class EnemyPointerTest : public arena_test::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // Every colour its own pointer tint, so a wrong or missing tint shows.
        auto schemes = std::make_shared<CharacterColorSchemeContainer>();
        // Runs by value up to DarkBlue, so a colour added after it would have no scheme here. The
        // red part sets the tints apart: value 3 gets 0.15 and value 4 gets 0.20.
        for (int i = 0; i <= static_cast<int>(ColorSchemeName::DarkBlue); ++i)
            schemes->characterColorSchemes.push_back({static_cast<ColorSchemeName>(i),
                                                      {"Mat", {1, 1, 1, 1}},
                                                      {0.05f * static_cast<float>(i), 0.5f, 0.25f, 1}});
        schemes_ = schemes;
    }

    // The stage, a camera at the origin looking along +z (portrait 1080 x 1920, 60 degrees), and the
    // HUD with its pointer layer.
    void StartMatch(bool withCamera = true, bool withStage = true) {
        // A test that has already made its stage or camera passes false, so that no second one is
        // made.
        if (withStage) StartStage({.dangerZone = false});
        if (withCamera) AddCamera();
        engine::Template hud("HUD", [this](engine::GameObject& canvas) {
            canvas.AddComponent<engine::Canvas>();
            engine::AddRect(canvas, {0, 0}, {1, 1});
            engine::GameObject& panel = World().CreateObject("Gameplay", &canvas.GetTransform());
            engine::AddRect(panel, {0, 0}, {1, 1});
            BuildEnemyPointers(World(), panel.GetTransform());
        });
        World().Instantiate(hud);
    }
    engine::Camera& AddCamera() { return World().CreateObject("Main Camera").AddComponent<engine::Camera>(); }

    float W() { return static_cast<float>(World().ScreenWidth()); }
    float H() { return static_cast<float>(World().ScreenHeight()); }

    // Needs the HUD from StartMatch, because the result of the lookup is dereferenced at once.
    engine::GameObject& Layer() { return *World().FindByName("EnemyPointers"); }
    // The true asks for inactive objects as well, so hidden pointers are found too.
    std::vector<UEnemyPointer*> Pointers() { return Layer().GetComponentsInChildren<UEnemyPointer>(true); }
    // Gives null when no pointer follows this bot, so callers assert on the result before using
    // it.
    UEnemyPointer* PointerOf(const Enemy* bot) {
        for (UEnemyPointer* p : Pointers())
            if (p->TargetEnemy() == bot) return p;
        return nullptr;
    }
    // Asks about rootObj rather than the pointer's own object: a pointer can be hidden while its
    // component lives on and goes on following the bot.
    static bool Shown(const UEnemyPointer* p) { return p->rootObj->ActiveInHierarchy(); }
    // The final place of the marker, after stacking, while EdgePointOf gives the place before it.
    // Tests of the aiming use that one, since neighbours cannot shift it.
    static Vector2 PixelOf(const UEnemyPointer* p) {
        return p->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    // Where the pointer stands on its rectangle, before the layer stacks the markers clear of
    // each other and of the HUD.
    static Vector2 EdgePointOf(const UEnemyPointer* p) { return p->EdgePoint(); }
    // Where the arrow's +x (its art's "forward") points on the screen plane.
    static Vector3 ArrowDirection(const UEnemyPointer* p) {
        return p->arrowTransform->Rotation() * Vector3{1, 0, 0};
    }
    static std::string PowerText(const UEnemyPointer* p) { return p->enemyPowerText->text; }
};

TEST_F(EnemyPointerTest, EveryBotGetsOnePointerUnderTheLayerWhetherRegisteredBeforeOrAfterTheHudStarts) {
    StartStage({.dangerZone = false});
    AddCamera();
    Enemy* beforeHud = SpawnBot({30, 0, 10});
    Frames(1);
    // The stage and camera already exist. The first bot is registered before there is a HUD and
    // the second after the layer has started, so both ways for a bot to reach the layer are
    // covered.
    StartMatch(/*withCamera=*/false, /*withStage=*/false);
    Frames(2);
    Enemy* afterHud = SpawnBot({-30, 0, 10});
    Frames(2);
    ASSERT_EQ(Pointers().size(), 2u);
    for (const Enemy* bot : {beforeHud, afterHud}) {
        UEnemyPointer* p = PointerOf(bot);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetTransform().Parent(), &Layer().GetTransform());
    }
}

TEST_F(EnemyPointerTest, TheArrowWearsTheColourTheBotWearsEvenWhenItIsPickedOrChangedAfterRegistration) {
    StartMatch();
    Enemy* bot = SpawnBot({10, 0, 10});
    Frames(2);
    UEnemyPointer* p = PointerOf(bot);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->arrowImage->color, bot->CharacterColorScheme()->indicatorPointerColor);
    // Picks a colour the bot surely does not wear: Yellow, or Purple if it is Yellow already.
    // Otherwise the change could be no change and the check would prove nothing.
    const ColorSchemeName other = bot->BaseColorSchemeName() == ColorSchemeName::Yellow
                                      ? ColorSchemeName::Purple
                                      : ColorSchemeName::Yellow;
    bot->ChangeCharactersColor(other);
    Frames(1);
    EXPECT_EQ(p->arrowImage->color, schemes_->GetColorScheme(other)->indicatorPointerColor);
}

TEST_F(EnemyPointerTest, AnOffScreenBotIsPointedAtFromTheEdgeOfTheInnerRectangle) {
    // Camera at the origin on a 1080 x 1920 screen: a bot at (x, y, 10) is off screen once |x| > 3.25
    // or |y| > 5.77. The pointer's rectangle is 0.9 of the half screen: x in 540 +- 486, y in 960 +- 864.
    struct Case {
        const char* name;
        Vector3 bot;
        Vector2 pixel;
        float degrees;
    };
    // At depth 10 one unit is 960 / 5.77 = 166.3 pixels both ways, so screen offsets keep the
    // ratio of x to y. For (1, 10, 10) the top edge lies 864 up, which gives 864 / 10 = 86.4
    // across and an angle of atan(10) = 84.2894. For the bot behind, the side edge lies 486
    // across, which gives 486 * 0.2 = 97.2 up and atan(0.2) = 11.3099.
    const Case cases[] = {
        {"straight right", {10, 0, 10}, {1026, 960}, 0},
        {"straight left", {-10, 0, 10}, {54, 960}, 180},
        // Its screen offset is ten times as high as wide: the top edge is met first.
        {"up and right", {1, 10, 10}, {540 + 86.4f, 1824}, 84.2894f},
        {"straight above", {0, 10, 10}, {540, 1824}, 90},
        {"straight below", {0, -10, 10}, {540, 96}, -90},
        // Behind the camera the raw projection mirrors through the centre (left and low here); the
        // pointer shows the side the bot is really on.
        {"behind, right and a little up", {10, 2, -10}, {1026, 960 + 97.2f}, 11.3099f},
    };
    StartMatch();
    // The expected pixels hold for this screen size only.
    ASSERT_EQ(W(), 1080);
    ASSERT_EQ(H(), 1920);
    std::vector<Enemy*> bots;
    // All the bots are present together, so their markers may be stacked apart; the checks
    // therefore read the edge point and not the final pixel.
    for (const Case& c : cases) bots.push_back(SpawnBot(c.bot));
    Frames(2);
    // Confirms the premise of the last case: the raw projection of that bot really does land left
    // of and below the centre, so a pointer that used it as it stands would show the wrong side.
    const Vector3 mirrored = PointerIndicatorCore::GetScreenPosition(*engine::Camera::Main(), {10, 2, -10});
    EXPECT_LT(mirrored.x, 540);
    EXPECT_LT(mirrored.y, 960);
    for (size_t i = 0; i < bots.size(); ++i) {
        const Case& c = cases[i];
        UEnemyPointer* p = PointerOf(bots[i]);
        ASSERT_NE(p, nullptr) << c.name;
        ASSERT_TRUE(Shown(p)) << c.name;
        const Vector2 at = EdgePointOf(p);
        EXPECT_NEAR(at.x, c.pixel.x, 0.05f) << c.name;
        EXPECT_NEAR(at.y, c.pixel.y, 0.05f) << c.name;
        // Directions are compared by cosine and sine rather than by angle, so 180 and -180 degrees
        // count as the same. A z of 0 shows that the arrow stays flat on the screen plane.
        const float rad = c.degrees * std::numbers::pi_v<float> / 180;
        const Vector3 dir = ArrowDirection(p);
        EXPECT_NEAR(dir.x, std::cos(rad), 1e-4f) << c.name;
        EXPECT_NEAR(dir.y, std::sin(rad), 1e-4f) << c.name;
        EXPECT_NEAR(dir.z, 0, 1e-5f) << c.name;
    }
}

TEST_F(EnemyPointerTest, ABotRightBehindTheCameraStillGetsAFinitePointOnTheRectangle) {
    StartMatch();
    // The sideways and upward offsets are both 0, so they give no direction to follow to an edge.
    Enemy* bot = SpawnBot({0, 0, -10});
    Frames(2);
    UEnemyPointer* p = PointerOf(bot);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(Shown(p));
    const Vector2 at = EdgePointOf(p);
    // Either side is accepted: x = 54 and x = 1026 both lie 486 from the centre.
    EXPECT_NEAR(std::fabs(at.x - 540), 486, 0.05f);  // a side edge, at mid height
    EXPECT_NEAR(at.y, 960, 0.05f);
}

TEST_F(EnemyPointerTest, HiddenWhileTheBotIsInViewAndShownAgainWhenItLeaves) {
    StartMatch();
    Frames(2);
    Enemy* bot = SpawnBot({0, 0, 10});
    // No frame runs between the spawn and this lookup. The layer has started in the two frames
    // before, so registering the bot makes its pointer at once.
    UEnemyPointer* p = PointerOf(bot);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(Shown(p)) << "not drawn at the panel centre before its first update";
    Frames(2);
    EXPECT_FALSE(Shown(p));
    bot->GetTransform().SetPosition({10, 0, 10});
    Frames(1);
    EXPECT_TRUE(Shown(p));
    EXPECT_NEAR(EdgePointOf(p).x, 1026, 0.05f);
    bot->GetTransform().SetPosition({0, 0, 10});
    Frames(1);
    EXPECT_FALSE(Shown(p));
}

TEST_F(EnemyPointerTest, ABotExactlyOnTheScreenBorderCountsAsOffScreen) {
    StartMatch();
    World().SetScreenSize(1000, 1000);
    engine::Camera& camera = *engine::Camera::Main();
    // With 90 degrees on a square screen half the view is as wide as the depth, so x = 10 at z =
    // 10 lands at 500 + 500 = 1000 pixels.
    camera.fieldOfView = 90;  // x / z = 1 lands on the side border
    Enemy* bot = SpawnBot({10, 0, 10});
    const Vector3 s = PointerIndicatorCore::GetScreenPosition(camera, bot->Position());
    // Exact equality is needed: a hair to either side and the test would no longer be about the
    // border. The y checks below make sure that x alone decides.
    ASSERT_EQ(s.x, 1000.0f) << "the bot must project exactly onto the right border";
    ASSERT_GT(s.y, 0.0f);
    ASSERT_LT(s.y, 1000.0f);
    Frames(2);
    UEnemyPointer* p = PointerOf(bot);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Shown(p));
}

TEST_F(EnemyPointerTest, ABotDyingOffScreenLosesItsPointerInThatFrame) {
    StartMatch();
    Enemy* bot = SpawnBot({10, 0, 10}, {5});
    Frames(2);
    // Held by a weak reference, which turns false once the pointer is destroyed; a plain pointer
    // would dangle after the frame below.
    engine::Ref<UEnemyPointer> p(PointerOf(bot));
    ASSERT_TRUE(p);
    ASSERT_TRUE(Shown(p.Get()));
    // The bot has a power of 5, so this takes all of it. The bot is dead before the frame begins,
    // unlike in the next test.
    bot->CharactersInsideController()->Health().Damage(5);
    ASSERT_TRUE(bot->IsDead());
    Frames(1);
    EXPECT_FALSE(p);
    EXPECT_TRUE(Pointers().empty());
}

// Kills its bot in its own per-frame step; made after the pointer, so it runs after the pointer's
// Update would have.
class KillsInUpdate : public engine::Behaviour {
public:
    engine::Ref<Enemy> bot;

protected:
    void Update() override {
        // The reference is empty once the bot is gone, so later frames do nothing.
        if (Enemy* e = bot.Get()) e->CharactersInsideController()->Health().Destroy();
    }
};

TEST_F(EnemyPointerTest, ABotKilledLateInTheFrameStillLosesItsPointerInThatFrame) {
    StartMatch();
    Enemy* bot = SpawnBot({10, 0, 10});
    Frames(2);
    engine::Ref<UEnemyPointer> p(PointerOf(bot));
    ASSERT_TRUE(p);
    // The bot is assigned before any frame runs, so the first Update already has its target.
    World().CreateObject("Killer").AddComponent<KillsInUpdate>().bot = bot;
    Frames(1);  // the killer's first frame: it starts and kills
    EXPECT_FALSE(p);
}

TEST_F(EnemyPointerTest, ABotDestroyedOutrightLosesItsPointer) {
    StartMatch();
    Enemy* bot = SpawnBot({0, 0, 10});
    Frames(2);
    engine::Ref<UEnemyPointer> p(PointerOf(bot));
    ASSERT_TRUE(p);
    // Removes the object directly instead of taking its health, so the pointer has to go without
    // the bot being killed first.
    World().Destroy(bot->GetGameObject());
    Frames(2);
    EXPECT_FALSE(p);
}

TEST_F(EnemyPointerTest, AnInactiveBotsPointerIsHiddenNotDestroyed) {
    StartMatch();
    Enemy* bot = SpawnBot({10, 0, 10});
    Frames(2);
    engine::Ref<UEnemyPointer> p(PointerOf(bot));
    ASSERT_TRUE(p);
    ASSERT_TRUE(Shown(p.Get()));
    bot->GetGameObject().SetActive(false);
    // Several frames, so a pointer wrongly destroyed for an inactive bot would be gone by the next
    // check.
    Frames(3);
    ASSERT_TRUE(p);
    EXPECT_FALSE(Shown(p.Get()));
    bot->GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(Shown(p.Get()));
}

TEST_F(EnemyPointerTest, PowerIsWrittenAsAPlainDecimalAndFollowsTheBot) {
    StartMatch();
    Enemy* bot = SpawnBot({10, 0, 10}, {25, 5});
    Frames(2);
    UEnemyPointer* p = PointerOf(bot);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(bot->CurrentPower(), 30);
    EXPECT_EQ(PowerText(p), "30");
    // 30 + 9970 = 10000, a number long enough to show a thousands separator or a shortened form if
    // one were used.
    bot->CharactersInsideController()->Health().Regenerate(9970);
    Frames(1);
    EXPECT_EQ(PowerText(p), std::to_string(bot->CurrentPower()));
    EXPECT_EQ(PowerText(p), "10000");
}

TEST_F(EnemyPointerTest, WithoutACameraPointersStayHiddenUntilOneAppears) {
    StartMatch(/*withCamera=*/false);
    Enemy* bot = SpawnBot({10, 0, 10});
    Frames(3);
    UEnemyPointer* p = PointerOf(bot);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(Shown(p));
    // The pointer was made while there was no camera, so it has to pick up the new one by itself,
    // within a single frame.
    AddCamera();
    Frames(1);
    EXPECT_TRUE(Shown(p));
    EXPECT_NEAR(EdgePointOf(p).x, 1026, 0.05f);
}

TEST_F(EnemyPointerTest, ABrokenCameraHidesThePointerInsteadOfPlacingItAtNaN) {
    StartMatch();
    Enemy* bot = SpawnBot({10, 0, 10});
    Frames(2);
    UEnemyPointer* p = PointerOf(bot);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(Shown(p));
    // Taken while the pointer is still shown, to prove below that the broken frame leaves its
    // position alone as well as hiding it.
    const Vector2 before = PixelOf(p);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    engine::Camera::Main()->GetTransform().SetPosition({nan, 0, 0});
    Frames(1);
    EXPECT_FALSE(Shown(p));
    EXPECT_EQ(PixelOf(p), before);
}

// ---- stacking along the edges ----

// Markers of `size` overlap when their squares share more than a hair.
bool Overlap(Vector2 a, Vector2 b, float size) {
    // Squares overlap only if they are too close on both axes. With size 110, centres 110 apart
    // merely touch and do not count, while 109 apart on both axes does; the 0.01 absorbs rounding.
    return std::fabs(a.x - b.x) < size - 0.01f && std::fabs(a.y - b.y) < size - 0.01f;
}

bool Inside(Vector2 p, const engine::Rect& area, float size) {
    // Half a marker less the same tolerance, so the whole square must fit and not just its centre.
    // For size 110 this is 54.99, and a centre 55 from a border passes.
    const float h = size * 0.5f - 0.01f;
    return p.x - h >= area.x && p.x + h <= area.x + area.width && p.y - h >= area.y &&
           p.y + h <= area.y + area.height;
}

TEST(EdgeMarkerStack, MarkersOnTheEdgesNeverOverlapEachOtherOrLeaveTheFreeArea) {
    // The 1080 x 1920 screen: pointers on the 0.9 rectangle, markers of 110 kept out of the top
    // 500 (HUD band), the bottom 180 (advert strip) and 16 at the sides.
    const engine::Rect pointerRect{54, 96, 972, 1728};
    // x runs from 16 to 1064 and y from 180 to 1420, which is 1920 - 500. A marker of 110 fits
    // with its centre at x 71 to 1009 and y 235 to 1365, so points on the pointer rectangle's
    // edges have to be pulled inwards.
    const engine::Rect freeArea{16, 180, 1048, 1240};
    const float size = 110;
    struct Case {
        const char* name;
        std::vector<Vector2> points;
    };
    // The groups lie much closer together than one marker: five points across 80 pixels need 4 *
    // 110 = 440 between the outer centres. The corner cases mix points of two edges, where markers
    // of one edge could run into those of the other.
    const Case cases[] = {
        {"five bunched at the top", {{500, 1824}, {520, 1824}, {540, 1824}, {560, 1824}, {580, 1824}}},
        {"six bunched on the right",
         {{1026, 900}, {1026, 910}, {1026, 920}, {1026, 930}, {1026, 940}, {1026, 950}}},
        {"stacked into the top right corner", {{1026, 1824}, {1000, 1824}, {1026, 1800}, {1026, 1700}}},
        {"top band corner from the side", {{54, 1700}, {54, 1600}, {54, 1500}, {60, 1824}}},
        {"bottom and sides together", {{54, 96}, {100, 96}, {1026, 96}, {1026, 120}, {54, 130}, {540, 96}}},
        {"identical points", {{54, 960}, {54, 960}, {54, 960}}},
        {"all four edges", {{540, 1824}, {540, 96}, {54, 960}, {1026, 960}, {545, 1824}, {535, 96}}},
    };
    for (const Case& c : cases) {
        // Stack moves the points in place, so the table's own list is copied first.
        std::vector<Vector2> p = c.points;
        edge_markers::Stack(p, pointerRect, freeArea, size);
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_TRUE(Inside(p[i], freeArea, size))
                << c.name << " #" << i << " at " << p[i].x << "," << p[i].y;
            // Starting at i + 1 compares each pair once and never a marker with itself.
            for (size_t j = i + 1; j < p.size(); ++j)
                EXPECT_FALSE(Overlap(p[i], p[j], size)) << c.name << " #" << i << " and #" << j;
        }
    }
}

TEST(EdgeMarkerStack, MarkersKeepTheirEdgeAndTheirOrderAlongIt) {
    const engine::Rect pointerRect{54, 96, 972, 1728};
    const engine::Rect freeArea{16, 180, 1048, 1240};
    // The points of the top and right edges come in descending order, so a result sorted by
    // position but returned under the wrong index would fail the order checks.
    std::vector<Vector2> p = {{600, 1824}, {500, 1824}, {1026, 700}, {1026, 650}, {300, 96}};
    edge_markers::Stack(p, pointerRect, freeArea, 110);
    EXPECT_GT(p[0].x, p[1].x) << "left to right as they came";
    EXPECT_FLOAT_EQ(p[0].y, 1365);  // the top of the free area, less half a marker
    EXPECT_FLOAT_EQ(p[1].y, 1365);
    EXPECT_GT(p[2].y, p[3].y);
    // Half a marker inside the free area's right border: 16 + 1048 - 55 = 1009.
    EXPECT_FLOAT_EQ(p[2].x, 1009);
    // Half a marker above the free area's bottom: 180 + 55 = 235.
    EXPECT_FLOAT_EQ(p[4].y, 235);
    EXPECT_FLOAT_EQ(p[4].x, 300) << "a lone marker stays where it points";
}

TEST(EdgeMarkerStack, MoreMarkersThanFitAreSpreadEvenlyOverTheEdge) {
    const engine::Rect pointerRect{54, 96, 972, 1728};
    const engine::Rect freeArea{16, 180, 1048, 1240};
    // Twenty markers side by side need 19 * 110 = 2090 between the outer centres, far more than
    // this edge has. Here overlap is accepted and even spacing is what counts.
    std::vector<Vector2> p(20, Vector2{54, 960});
    edge_markers::Stack(p, pointerRect, freeArea, 110);
    std::vector<float> ys;
    for (const Vector2& v : p) ys.push_back(v.y);
    // All the points start out the same, so only the set of heights is checked, not which marker
    // got which.
    std::sort(ys.begin(), ys.end());
    // The lowest centre that fits is 180 + 55 = 235, and one more marker of 110 is left clear at
    // each end of the edge. The run goes from 345 to 1255.
    EXPECT_NEAR(ys.front(), 180 + 55 + 110, 0.01f);
    EXPECT_NEAR(ys.back(), 1420 - 55 - 110, 0.01f);
    // Twenty markers have 19 gaps between them, so each is (1255 - 345) / 19, about 47.9 pixels.
    for (size_t i = 1; i < ys.size(); ++i)
        EXPECT_NEAR(ys[i] - ys[i - 1], (ys.back() - ys.front()) / 19, 0.01f);
}

TEST_F(EnemyPointerTest, PointersOfBunchedBotsStandApartAndClearOfTheHudBand) {
    StartMatch();
    // Bots far off in nearly the same directions: right, up, and round the top-right corner.
    const Vector3 bots[] = {{10, 0, 10},    {10, 0.3f, 10},  {10, 0.6f, 10}, {10, -0.3f, 10}, {0, 10, 10},
                            {0.5f, 10, 10}, {-0.5f, 10, 10}, {10, 10, 10},   {9, 10, 10},     {0, -10, 10}};
    // Each of these is outside the view, so each must end up with a visible marker.
    for (const Vector3& b : bots) SpawnBot(b);
    Frames(2);
    const float scale = World()
                            .FindByName("EnemyPointers")
                            ->GetComponent<engine::RectTransform>()
                            ->GetCanvas()
                            ->ScaleFactor();
    // The margins are in canvas units and become pixels through the scale: 16 at either side makes
    // 32, and 180 at the bottom with 500 at the top makes 680. At scale 1 on 1080 x 1920 this is
    // the same 1048 x 1240 area as in the stacking tests above.
    const engine::Rect freeArea{16 * scale, 180 * scale, W() - 32 * scale, H() - 680 * scale};
    std::vector<engine::Rect> rects;
    for (UEnemyPointer* p : Pointers()) {
        ASSERT_TRUE(Shown(p));
        rects.push_back(p->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect());
    }
    // Guards the loops below, which would pass without checking anything if no pointer had been
    // made.
    ASSERT_EQ(rects.size(), std::size(bots));
    for (size_t i = 0; i < rects.size(); ++i) {
        // The marker's real width on screen serves as its size, so the check follows the canvas
        // scale and treats the marker as a square.
        EXPECT_TRUE(Inside(rects[i].Center(), freeArea, rects[i].width)) << i;
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(Overlap(rects[i].Center(), rects[j].Center(), rects[i].width)) << i << " and " << j;
    }
}

TEST(EnemyPointerControllerTest, WithoutAMatchTheLayerMakesNoPointers) {
    // A bare world without the arena fixture, so there is no stage for the controller to take bots
    // from.
    engine::World world;
    engine::GameObject& panel = world.CreateObject("Gameplay");
    engine::AddRect(panel, {0, 0}, {1, 1});
    BuildEnemyPointers(world, panel.GetTransform());
    // Two frames let the controller start and update without a match.
    engine::FixedStepDriver(world).Frames(2);
    engine::GameObject* layer = world.FindByName("EnemyPointers");
    // The layer itself must still be built, with its controller and under the given panel; only
    // the pointers are absent.
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetTransform().Parent(), &panel.GetTransform());
    EXPECT_NE(layer->GetComponent<UEnemyPointerController>(), nullptr);
    EXPECT_EQ(layer->GetTransform().ChildCount(), 0u);
}

}  // namespace
