/*
 * Tests the shrinking battle circle, the placement of the off-screen arrow, the follow camera and
 * the joystick. The scene tests start a stage, add or fetch the object under test, step the world
 * and then compare what it shows with worked numbers. The circle and the joystick report through
 * the registry, while the camera is judged by its transform, its focus and points projected to the
 * screen. The arrow tests need no stage and call the static functions directly. Frame counts stand
 * for times at 60 frames a second, except where a test sets its own step.
 */
#include <cfloat>
#include <cmath>

#include "arena/battle_circle.h"
#include "arena/camera_controller.h"
#include "arena/floating_joystick.h"
#include "arena/pointer_indicator_core.h"
#include "arena_fixture.h"
#include "crowd/character_inside.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "frame/stage_events_manager.h"

namespace arena_test {
namespace {

using engine::Vector3;

class BattleCircleTest : public ArenaTest {
protected:
    // Each stage reads as wait, duration and target radius: {1, 1, 5} waits 1 s and shrinks from
    // 10 to 5 over 1 s, then {0.5, 0, 2} waits 0.5 s and jumps to 2. The settings are assigned in
    // the level callback, before the test steps any frame. The pointer comes back through the
    // registry, so a circle that did not register itself would show up in the tests.
    BattleCircle* Start(bool dangerZone) {
        StartStage({.dangerZone = dangerZone}, {80, 80}, [](engine::GameObject& level) {
            auto zone = std::make_shared<BattleZoneCircleSettings>();
            zone->startRadius = 10;
            zone->stages = {{1, 1, 5}, {0.5f, 0, 2}};
            engine::GameObject& o = level.GetWorld().CreateObject("BattleCircle", &level.GetTransform());
            o.AddComponent<BattleCircle>().settings = zone;
        });
        return Registry().BattleCircle();
    }
};

TEST_F(BattleCircleTest, WithoutADangerZoneTheRadiusIsTheFloatMaximum) {
    BattleCircle* circle = Start(false);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(Registry().SafeZoneRadius(), FLT_MAX);
    Stage().StartGameplay();
    // With the zone on, the same settings would have reached radius 2 after 2.5 s, so 5 s is long
    // enough to show that no stage runs.
    Seconds(5);
    EXPECT_EQ(Registry().SafeZoneRadius(), FLT_MAX);
}

TEST_F(BattleCircleTest, ShrinksInStagesOnceGameplayStartsAndReportsEveryChange) {
    BattleCircle* circle = Start(true);
    EXPECT_EQ(Registry().SafeZoneRadius(), 10.0f) << "the start radius from creation on";
    Seconds(3);
    EXPECT_EQ(Registry().SafeZoneRadius(), 10.0f) << "nothing shrinks before gameplay";
    Stage().StartGameplay();
    // Counted from the start of gameplay, this is 0.9 s, just short of the first shrink at 1 s.
    // The 70 frames below lead to about 2.07 s, past its end at 2 s, and the last 0.6 s to about
    // 2.67 s, past the jump due at 2.5 s.
    Seconds(0.9);
    EXPECT_EQ(Registry().SafeZoneRadius(), 10.0f);
    EXPECT_NEAR(circle->SecondsToNextShrink(), 0.1f, 0.02f);
    float previous = 10;
    for (int i = 0; i < 70; ++i) {  // through the first shrink
        Frames(1);
        // The registry has to follow the circle within the same frame, and the radius may stand
        // still but not grow.
        EXPECT_EQ(Registry().SafeZoneRadius(), circle->CurrentRadius());
        EXPECT_LE(circle->CurrentRadius(), previous);
        previous = circle->CurrentRadius();
    }
    EXPECT_EQ(Registry().SafeZoneRadius(), 5.0f);
    Seconds(0.6);
    EXPECT_EQ(Registry().SafeZoneRadius(), 2.0f) << "a shrink of no duration jumps";
    EXPECT_TRUE(circle->IsFinished());
}

TEST_F(BattleCircleTest, TheLevelEndStopsTheShrink) {
    BattleCircle* circle = Start(true);
    Stage().StartGameplay();
    // Halfway through the first shrink, which runs from 1 s to 2 s, so the frozen radius must lie
    // strictly between 5 and 10.
    Seconds(1.5);
    Stage().FailGame();
    const float frozen = Registry().SafeZoneRadius();
    EXPECT_LT(frozen, 10.0f);
    EXPECT_GT(frozen, 5.0f);
    Seconds(3);
    EXPECT_EQ(Registry().SafeZoneRadius(), frozen);
    EXPECT_FALSE(circle->IsShrinking());
    EXPECT_TRUE(Registry().Level()->IsLevelEnded());
}

TEST(PointerIndicatorCoreTest, VisibleOnlyStrictlyInsideTheScreenAndInFront) {
    struct Case {
        Vector3 s;
        bool visible;
    };
    // One point in the middle, one on each of the four edges, one at depth zero, one behind the
    // camera and one barely inside. The edges and depth zero count as not visible.
    const Case cases[] = {
        {{540, 960, 5}, true},   {{0, 960, 5}, false},   {{1080, 960, 5}, false}, {{540, 0, 5}, false},
        {{540, 1920, 5}, false}, {{540, 960, 0}, false}, {{540, 960, -5}, false}, {{1, 1, 0.01f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointerIndicatorCore::IsTargetVisible(c.s, 1080, 1920), c.visible)
            << c.s.x << "," << c.s.y << "," << c.s.z;
}

TEST(PointerIndicatorCoreTest, ArrowSitsOnTheInnerRectangleTowardTheTarget) {
    const Vector3 centre{540, 960, 0};
    // Half the screen size times 0.9, giving half extents of 486 by 864 around the centre.
    const Vector3 bounds{540 * 0.9f, 960 * 0.9f, 0};
    struct Case {
        const char* name;
        Vector3 target;
        Vector3 expected;
        float angle;
    };
    // The offset from the centre is scaled until it meets the first edge of the inner rectangle.
    // For (100, 4000) the top edge comes first: the scale is 864 / 4000, so x moves by 21.6 and y
    // by 864. Behind the camera the offset is negated first: (3000, 10) becomes (-3000, -10),
    // which scales to (-486, -1.62).
    const Case cases[] = {
        {"straight right", {540 + 3000, 960, 5}, {540 + 486, 960, 0}, 0},
        {"up and right, top edge first",
         {540 + 100, 960 + 4000, 5},
         {540 + 864 * 100 / 4000.0f, 960 + 864, 0},
         std::atan2(4000.0f, 100.0f)},
        {"behind the camera flips to the other side",
         {540 + 3000, 960 + 10, -5},
         {540 - 486, 960 - 486 * 10 / 3000.0f, 0},
         std::atan2(-10.0f, -3000.0f)},
    };
    for (const Case& c : cases) {
        Vector3 p = c.target;
        // A value no case expects, so an angle left unwritten fails the test.
        float angle = 99;
        PointerIndicatorCore::GetArrowIndicatorPositionAndAngle(p, angle, centre, bounds);
        EXPECT_NEAR(p.x, c.expected.x, 0.05f) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 0.05f) << c.name;
        EXPECT_EQ(p.z, 0.0f) << c.name;
        EXPECT_NEAR(angle, c.angle, 1e-5f) << c.name;
    }
}

class CameraTest : public ArenaTest {
protected:
    // Puts the engine camera on the object before the controller, so it is already there when the
    // controller is added. Tests call this after spawning the player they want followed.
    CameraController* Camera() {
        engine::GameObject& o = World().CreateObject("Main Camera");
        o.AddComponent<engine::Camera>();
        return &o.AddComponent<CameraController>();
    }
};

TEST_F(CameraTest, FollowsThePlayerPullsBackWithPowerAndSeesWhatBotsAskAbout) {
    StartStage({.dangerZone = false});
    Player* p = SpawnPlayer({5, 0, 5}, {1});
    CameraController* cam = Camera();
    Frames(2);
    const CameraSettings& s = cam->Settings();
    // Compared exactly: after two frames the camera must already stand at its offset, not be
    // easing towards it from where it was created.
    EXPECT_EQ(cam->GetTransform().Position(), (Vector3{5, 0, 5} + s.offset)) << "placed at once";
    const float nearDistance = (cam->GetTransform().Position() - p->Position()).Magnitude();
    // Enough members to bring the camera to its offset for maximum power, which the distance below
    // is compared with.
    p->CharactersInsideController()->AddCharacters(2000);
    Seconds(3);
    const float farDistance = (cam->GetTransform().Position() - p->Position()).Magnitude();
    EXPECT_NEAR(farDistance, (s.offsetAtMaxPower).Magnitude(), 0.05f);
    EXPECT_GT(farDistance, nearDistance);

    engine::Camera& camera = *cam->GetGameObject().GetComponent<engine::Camera>();
    EXPECT_TRUE(PointerIndicatorCore::IsTargetVisible(
        PointerIndicatorCore::GetScreenPosition(camera, p->Position())));
    EXPECT_FALSE(PointerIndicatorCore::IsTargetVisible(
        PointerIndicatorCore::GetScreenPosition(camera, p->Position() + Vector3{300, 0, 0})));
}

TEST_F(CameraTest, MovesInForTheVisualShopBeforeGameplay) {
    StartStage({.dangerZone = false});
    Player* p = SpawnPlayer({0, 0, 0}, {1});
    CameraController* cam = Camera();
    Frames(2);
    // The event carries the open state: true moves the camera to the shop offset and false brings
    // it back to the normal one, both measured from the player.
    GameManager::StageEventsManager()->OnVisualShopOpenEvent().Invoke(true);
    Seconds(3);
    EXPECT_NEAR(
        (cam->GetTransform().Position() - (p->Position() + cam->Settings().visualShopOffset)).Magnitude(), 0,
        0.01f);
    GameManager::StageEventsManager()->OnVisualShopOpenEvent().Invoke(false);
    Seconds(3);
    EXPECT_NEAR((cam->GetTransform().Position() - (p->Position() + cam->Settings().offset)).Magnitude(), 0,
                0.01f);
}

// Whether the point shows on the camera's screen.
bool OnScreen(const CameraController& cam, Vector3 p) {
    const engine::Camera& camera = *cam.GetGameObject().GetComponent<engine::Camera>();
    return PointerIndicatorCore::IsTargetVisible(PointerIndicatorCore::GetScreenPosition(camera, p));
}

TEST_F(CameraTest, FramesSmallAndLargeCrowdsWholeAndNeitherLostNorTiny) {
    // Crowds of 1, 41 and 401 members, each in a newly started stage.
    for (int extra : {0, 40, 400}) {
        SCOPED_TRACE(extra);
        StartStage({.dangerZone = false});
        Player* p = SpawnPlayer({0, 0, 0}, {1});
        if (extra) p->CharactersInsideController()->AddCharacters(extra);
        CameraController* cam = Camera();
        Seconds(4);  // the members take their places, the camera settles
        const engine::Camera& camera = *cam->GetGameObject().GetComponent<engine::Camera>();
        // Inverted limits, so the first member sets both. An empty roster would leave the share
        // hugely negative and fail the lower bound below.
        float minX = FLT_MAX, maxX = -FLT_MAX;
        for (const CharacterInside* member : p->CharactersInsideController()->Roster()) {
            const Vector3 m = member->GetTransform().Position();
            EXPECT_TRUE(OnScreen(*cam, m)) << "a member off screen";
            const float x = camera.WorldToScreenPoint(m).x;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
        const float share = (maxX - minX) / static_cast<float>(World().ScreenWidth());
        EXPECT_LT(share, 0.75f) << "the crowd fills the screen";
        // A single member has no width: its smallest and largest x are equal and the share is 0,
        // hence the separate bound.
        EXPECT_GE(share, extra ? 0.08f : 0.0f) << "the crowd is a speck";
    }
}

// The same run at 30 and at 120 frames a second ends with the camera in the same place: the
// player moves along a path given by the time alone.
TEST_F(CameraTest, SettlesTheSameAtThirtyAndAHundredTwentyFramesASecond) {
    Vector3 ends[2];
    const float steps[] = {1.0f / 30, 1.0f / 120};
    for (int k = 0; k < 2; ++k) {
        StartStage({.dangerZone = false});
        // Set after the stage has started and before the first frame, so the whole run uses this
        // step.
        driver_ = std::make_unique<engine::FixedStepDriver>(World(), steps[k]);
        Player* p = SpawnPlayer({0, 0, 0}, {1});
        CameraController* cam = Camera();
        Frames(1);
        const double start = World().Time().time;
        // Bounded by world time, not by a frame count, so both runs cover the same 3 s: roughly 90
        // frames in one and 360 in the other. The player stops at (12, 0, 8) after 2 s, which
        // leaves 1 s to settle.
        while (World().Time().time - start < 3.0) {
            const float t = std::min(2.0f, static_cast<float>(World().Time().time - start));
            p->GetTransform().SetPosition({6 * t, 0, 4 * t});  // runs for two seconds, then stands
            Frames(1);
        }
        ends[k] = cam->GetTransform().Position();
        EXPECT_NEAR((cam->Focus() - p->Position()).Magnitude(), 0, 0.05f) << "settled on the standing player";
    }
    EXPECT_NEAR((ends[0] - ends[1]).Magnitude(), 0, 0.05f);
}

TEST_F(CameraTest, LeadsAlongTheMotionAndKeepsTheViewOnTheArena) {
    // Centred on the origin, this arena reaches 18 units to each side and 24 towards the near
    // wall, the limits used below.
    StartStage({.dangerZone = false}, {36, 48});
    Player* p = SpawnPlayer({0, 0, 0}, {1});
    CameraController* cam = Camera();
    Frames(1);
    for (int i = 0; i < 60; ++i) {
        p->GetTransform().SetPosition(p->Position() + Vector3{0.1f, 0, 0});  // 6 units a second along +x
        Frames(1);
    }
    EXPECT_GT(cam->Focus().x, p->Position().x + 0.5f) << "looks ahead";
    EXPECT_LE(cam->Focus().x, p->Position().x + cam->Settings().maxLead + 1e-3f);
    // Against the side walls and the near wall: the view's sides across its middle and its near
    // edge stay on the arena, the player in view.
    for (const Vector3 corner : {Vector3{-17.5f, 0, 0}, Vector3{0, 0, -20}, Vector3{17.5f, 0, -20}}) {
        p->GetTransform().SetPosition(corner);
        Seconds(3);
        // The footprint is relative to the focus, so the focus is added back before comparing with
        // the walls.
        const Vector3 offset = cam->GetTransform().Position() - cam->Focus();
        const engine::Camera& camera = *cam->GetGameObject().GetComponent<engine::Camera>();
        const auto g = CameraController::Footprint(offset, camera.fieldOfView, camera.Aspect());
        // The view may pass the wall by the margin from the settings; the extra 0.01 is tolerance.
        const float m = cam->Settings().edgeMargin + 0.01f;
        EXPECT_GE(cam->Focus().x + g.midMinX, -18 - m);
        EXPECT_LE(cam->Focus().x + g.midMaxX, 18 + m);
        EXPECT_GE(cam->Focus().z + g.minZ, -24 - m);
        EXPECT_TRUE(OnScreen(*cam, p->Position())) << "the player stays in view";
    }
}

TEST_F(CameraTest, PullsBackInAFightSoBothCrowdsShow) {
    StartStage({.dangerZone = false});
    Player* p = SpawnPlayer({0, 0, 0}, {1});
    p->CharactersInsideController()->AddCharacters(60);
    // Speed 0 keeps the bot in place, so only the player closes the gap.
    Enemy* bot =
        SpawnBot({9, 0, 9}, {1}, EnemyMovementLogic::LimitedMovement, [](Enemy& e) { e.movementSpeed = 0; });
    bot->CharactersInsideController()->AddCharacters(60);
    CameraController* cam = Camera();
    Frames(1);
    // Taken before the fight, as the baseline for the pull back.
    const float apart = (cam->GetTransform().Position() - cam->Focus()).Magnitude();
    Stage().StartGameplay();
    // The gap is about 12.7 units and each frame closes 0.15, so some 85 frames would cover it
    // all. The limit of 240 keeps a fight that does not start from hanging the test.
    for (int i = 0; i < 240 && !p->CharactersInsideController()->IsFighting(); ++i) {
        p->GetTransform().SetPosition(Vector3::MoveTowards(p->Position(), bot->Position(), 0.15f));
        Frames(1);
    }
    ASSERT_TRUE(p->CharactersInsideController()->IsFighting());
    Seconds(1);
    // Checked again because the framing below means something only while the fight is still going
    // on.
    ASSERT_TRUE(p->CharactersInsideController()->IsFighting());
    EXPECT_TRUE(OnScreen(*cam, p->Position()));
    EXPECT_TRUE(OnScreen(*cam, bot->Position()));
    EXPECT_GE((cam->GetTransform().Position() - cam->Focus()).Magnitude(), apart);
}

class JoystickTest : public ArenaTest {
protected:
    FloatingJoystick* Stick() { return &World().CreateObject("Joystick").AddComponent<FloatingJoystick>(); }
    engine::Input& In() { return World().GetInput(); }
};

TEST_F(JoystickTest, DragFromWhereverTheTouchBeganCappedAtOne) {
    StartStage({.dangerZone = false});
    FloatingJoystick* stick = Stick();
    const float r = FloatingJoystick::RadiusPixels(World().ScreenWidth(), World().ScreenHeight());
    Frames(1);
    Stage().StartGameplay();
    In().PointerDown({300, 400});
    Frames(1);
    // The touch point itself is the stick's centre, so a press without a move gives zero.
    EXPECT_EQ(Registry().JoystickDirection(), (engine::Vector2{0, 0}));
    In().PointerMove({300 + r * 0.5f, 400});
    Frames(1);
    EXPECT_NEAR(Registry().JoystickDirection().x, 0.5f, 1e-5f);
    // Three radii downwards would be a length of 3; the direction is kept and the length cut to 1.
    In().PointerMove({300, 400 - r * 3});
    Frames(1);
    EXPECT_NEAR(Registry().JoystickDirection().y, -1.0f, 1e-5f) << "capped at length 1";
    EXPECT_NEAR(Registry().JoystickDirection().Magnitude(), 1.0f, 1e-5f);
    In().PointerUp({300, 400 - r * 3});
    Frames(1);
    EXPECT_EQ(Registry().JoystickDirection(), (engine::Vector2{0, 0}));
    EXPECT_FALSE(stick->IsDragging());
}

TEST_F(JoystickTest, KeysFeedTheSameStickAndTouchesWaitForGameplay) {
    StartStage({.dangerZone = false});
    Stick();
    Frames(1);
    In().PointerDown({300, 400});
    Frames(1);
    In().PointerMove({900, 400});
    Frames(1);
    EXPECT_EQ(Registry().JoystickDirection(), (engine::Vector2{0, 0})) << "a pre-game touch steers nothing";
    In().PointerUp({900, 400});
    // Gameplay has still not started, yet keys steer. W and D together make (1, 1), scaled to
    // length 1, so each part is the square root of 0.5, about 0.707.
    In().KeyDown(engine::Key::W);
    In().KeyDown(engine::Key::D);
    Frames(1);
    EXPECT_NEAR(Registry().JoystickDirection().x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(Registry().JoystickDirection().y, std::sqrt(0.5f), 1e-5f);
    // W stays down, so the direction becomes up and left, and x only changes its sign.
    In().KeyUp(engine::Key::D);
    In().KeyDown(engine::Key::Left);
    Frames(1);
    EXPECT_NEAR(Registry().JoystickDirection().x, -std::sqrt(0.5f), 1e-5f);
}

}  // namespace
}  // namespace arena_test
