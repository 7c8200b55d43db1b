/*
 * Lets the autopilot play small hand-built stages and checks where the player ends up and whether
 * the pointer is held. A test starts a stage, spawns its actors and calls Play, which alternates
 * one autopilot step with one frame of the world. Play makes the joystick on first use and keeps
 * it in the fixture, so a second stage within a test has to clear that pointer first.
 */
#include "app/autopilot.h"

#include "arena/arena_fixture.h"
#include "arena/floating_joystick.h"
#include "engine/input.h"

namespace arena_test {
namespace {

class AutopilotTest : public ArenaTest {
protected:
    void Play(double seconds, bool withStick = true) {
        if (withStick && !stick_)
            stick_ = &World().CreateObject("Joystick").AddComponent<FloatingJoystick>();  // once per stage
        // The cast drops a part frame: 0.1 seconds gives 6 frames, 0.5 gives 30.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            autopilot_.Drive(World());
            Frames(1);
        }
    }
    Enemy* StillBot(engine::Vector3 at, std::vector<int> hps) {
        return SpawnBot(at, std::move(hps), EnemyMovementLogic::LimitedMovement,
                        [](Enemy& e) { e.movementSpeed = 0; });
    }
    Autopilot autopilot_;
    FloatingJoystick* stick_ = nullptr;  // of the current stage; cleared with each new stage
};

TEST_F(AutopilotTest, OnlyTouchesTheScreen) {
    StartStage({.dangerZone = false});
    Player* p = SpawnPlayer({0, 0, 0}, {1});
    SpawnPickup({6, 0, 0});
    Frames(1);
    Stage().StartGameplay();
    Play(2, false);
    EXPECT_EQ(p->Position(), (engine::Vector3{0, 0, 0})) << "without the on-screen stick nothing moves";
    EXPECT_TRUE(World().GetInput().PointerHeld());
}

TEST_F(AutopilotTest, CollectsPickupsInsideTheZoneOnly) {
    StartStage();
    Registry().UpdateSafeZoneRadius(8);
    Player* p = SpawnPlayer({0, 0, 0}, {1});
    // This pickup lies 5 from the origin, within the radius of 8; the next one lies about 9.5
    // away, so the count must come to 5 and not 25.
    SpawnPickup({4, 0, 3}, 5);
    SpawnPickup({9, 0, -3}, 20);  // outside the zone
    Frames(1);
    Stage().StartGameplay();
    Play(4);
    EXPECT_EQ(Registry().AddedNeutralsToPlayer(), 5);
    EXPECT_LT(p->Position().Magnitude(), 8.0f);
}

TEST_F(AutopilotTest, RunsFromStrongerCrowdsAndHuntsWeakerOnes) {
    StartStage({.dangerZone = false});
    Player* p = SpawnPlayer({0, 0, 0}, {1});
    // Two members of 25 against a lone 1, placed on the positive x side, so that running away
    // shows as a negative x.
    StillBot({4, 0, 0}, {25, 25});
    Frames(1);
    Stage().StartGameplay();
    Play(1);
    EXPECT_LT(p->Position().x, -2.0f);
    EXPECT_FALSE(p->IsDead());

    StartStage({.dangerZone = false});
    // With null here the next Play makes a joystick in the new stage's world.
    stick_ = nullptr;
    p = SpawnPlayer({0, 0, 0}, {25});
    StillBot({10, 0, 6}, {1});
    Frames(1);
    Stage().StartGameplay();
    Play(6);
    EXPECT_EQ(Registry().KilledEnemiesByPlayer(), 1);
    EXPECT_TRUE(Stage().isGameWin());
}

TEST_F(AutopilotTest, PlaysTheScreensInDemoModeAndLetsGoAtTheEnd) {
    StartStage({.dangerZone = false});
    SpawnPlayer({0, 0, 0}, {1});
    autopilot_.playScreens = true;
    Play(0.5);
    // No tap-to-start button in this bare stage: the press is there, the stage is untouched.
    EXPECT_FALSE(Stage().IsGameplayStarted());
    Stage().StartGameplay();
    Play(0.2);
    EXPECT_TRUE(World().GetInput().PointerHeld());
    Stage().WinGame();
    Play(0.1);
    EXPECT_FALSE(World().GetInput().PointerHeld());
}

}  // namespace
}  // namespace arena_test
