#include <cfloat>
#include <cmath>

#include "arena/battle_circle.h"
#include "arena/camera_controller.h"
#include "arena/floating_joystick.h"
#include "arena/pointer_indicator_core.h"
#include "arena_fixture.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "frame/stage_events_manager.h"

namespace arena_test {
namespace {

using engine::Vector3;

class BattleCircleTest : public ArenaTest {
protected:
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
    Seconds(5);
    EXPECT_EQ(Registry().SafeZoneRadius(), FLT_MAX);
}

TEST_F(BattleCircleTest, ShrinksInStagesOnceGameplayStartsAndReportsEveryChange) {
    BattleCircle* circle = Start(true);
    EXPECT_EQ(Registry().SafeZoneRadius(), 10.0f) << "the start radius from creation on";
    Seconds(3);
    EXPECT_EQ(Registry().SafeZoneRadius(), 10.0f) << "nothing shrinks before gameplay";
    Stage().StartGameplay();
    Seconds(0.9);
    EXPECT_EQ(Registry().SafeZoneRadius(), 10.0f);
    EXPECT_NEAR(circle->SecondsToNextShrink(), 0.1f, 0.02f);
    float previous = 10;
    for (int i = 0; i < 70; ++i) {  // through the first shrink
        Frames(1);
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
    const Vector3 bounds{540 * 0.9f, 960 * 0.9f, 0};
    struct Case {
        const char* name;
        Vector3 target;
        Vector3 expected;
        float angle;
    };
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
    EXPECT_EQ(cam->GetTransform().Position(), (Vector3{5, 0, 5} + s.offset)) << "placed at once";
    const float nearDistance = (cam->GetTransform().Position() - p->Position()).Magnitude();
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
    EXPECT_EQ(Registry().JoystickDirection(), (engine::Vector2{0, 0}));
    In().PointerMove({300 + r * 0.5f, 400});
    Frames(1);
    EXPECT_NEAR(Registry().JoystickDirection().x, 0.5f, 1e-5f);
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
    In().KeyDown(engine::Key::W);
    In().KeyDown(engine::Key::D);
    Frames(1);
    EXPECT_NEAR(Registry().JoystickDirection().x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(Registry().JoystickDirection().y, std::sqrt(0.5f), 1e-5f);
    In().KeyUp(engine::Key::D);
    In().KeyDown(engine::Key::Left);
    Frames(1);
    EXPECT_NEAR(Registry().JoystickDirection().x, -std::sqrt(0.5f), 1e-5f);
}

}  // namespace
}  // namespace arena_test
