/*
 * Drives bots through small stages and checks what they head for, how they move and when they gain
 * free members. The tests start a stage, place crowds and pickups, run a frame and only then call
 * StartGameplay, since several of them read the bot's target right after that call. Later steps
 * move the player, shrink the zone or add a pickup and look at the bot again. Distances are picked
 * so that a single rule decides the outcome.
 */
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "arena_fixture.h"
#include "engine/camera.h"

namespace arena_test {
namespace {

class EnemyTest : public ArenaTest {};

// The bot stands between player and pickup, so the sign of its x after a frame tells which it went
// for. At 5 + 5 = 10 against 10 it takes the pickup from the first decision on; at 12 it takes the
// player.
TEST_F(EnemyTest, ChaseStartsAtEqualPowerButOnlyContinuesWhileStrictlyStronger) {
    struct Case {
        std::vector<int> bot;
        bool chases;
    };
    // The player's power is 9 + its extra 1 = 10.
    for (Case c : {Case{{5, 5}, false}, Case{{5, 5, 1, 1}, true}}) {
        StartStage({.dangerZone = false});
        Enemy* bot = SpawnBot({0, 0, 0}, c.bot);
        Player* p = SpawnPlayer({5, 0, 0}, {5, 1, 1, 1, 1});
        Neutral* pickup = SpawnPickup({-5, 0, 0});
        Frames(1);
        ASSERT_EQ(p->CurrentPower(), 10);
        Stage().StartGameplay();
        const engine::Vector3 expected = c.chases ? p->Position() : pickup->GetTransform().Position();
        EXPECT_EQ(bot->TargetPos(), expected) << "decided within the frame of the start";
        Frames(1);
        EXPECT_EQ(bot->TargetPos(), expected);
        EXPECT_EQ(bot->Position().x > 0, c.chases);
    }
}

TEST_F(EnemyTest, ChaseEndsWhenThePlayerGetsAwayAndNeverStartsForAPlayerOutsideTheZone) {
    StartStage();
    Registry().UpdateSafeZoneRadius(20);
    Enemy* bot = SpawnBot({0, 0, 0}, {5, 5, 1, 1});  // 12 against 10
    Player* p = SpawnPlayer({11.9f, 0, 0}, {5, 1, 1, 1, 1});
    Neutral* pickup = SpawnPickup({-5, 0, 0});
    Frames(1);
    Stage().StartGameplay();
    EXPECT_EQ(bot->TargetPos(), p->Position());
    // Still inside the zone of 20, so distance alone ends the chase that began at 11.9.
    p->GetTransform().SetPosition({0, 0, 14});  // 14 away
    Frames(2);
    EXPECT_EQ(bot->TargetPos(), pickup->GetTransform().Position());

    StartStage();
    Registry().UpdateSafeZoneRadius(10);
    bot = SpawnBot({0, 0, 0}, {5, 5, 1, 1});
    // Nearer than the 11.9 at which the chase above began, so distance does not rule this player
    // out; the zone of 10 does.
    p = SpawnPlayer({0, 0, 10.5f}, {5, 5, 5, 5});  // outside the zone, 10.5 away
    pickup = SpawnPickup({-5, 0, 0});
    Frames(1);
    // Takes the player from 20 + 1 = 21 down to 10, so the bot's 12 is the stronger side when
    // gameplay starts and weakness does not explain the choice.
    p->CharactersInsideController()->Health().Damage(11);  // now 9 + 1
    Stage().StartGameplay();
    EXPECT_EQ(bot->TargetPos(), pickup->GetTransform().Position());
}

TEST_F(EnemyTest, TargetsOutsideTheZoneAreDroppedInTheSameFrame) {
    StartStage();
    Registry().UpdateSafeZoneRadius(5);
    Enemy* bot = SpawnBot({0, 0, 0}, {1});
    // Both pickups are inside the zone of 5 at first, and the bot takes the one 4 away although
    // the other is only about 1.41 away. At a radius of 3 the first is outside and the choice
    // moves on.
    Neutral* far = SpawnPickup({4, 0, 0});
    Neutral* near = SpawnPickup({-1, 0, 1});
    Frames(1);
    Stage().StartGameplay();
    ASSERT_EQ(bot->TargetPos(), far->GetTransform().Position())
        << "the first reported pickup inside the zone";
    Registry().UpdateSafeZoneRadius(3);
    Frames(1);
    EXPECT_EQ(bot->TargetPos(), near->GetTransform().Position());
}

TEST_F(EnemyTest, APickupExactlyAtTheZoneRadiusIsNeverChosen) {
    struct Case {
        engine::Vector3 pickup;
        bool chosen;
    };
    // A 3-4-5 triangle: the first pickup is exactly 5 from the centre, the second about 4.99. With
    // nothing chosen the target is the centre, where the bot already stands.
    for (Case c : {Case{{3, 0, 4}, false}, Case{{3, 0, 3.99f}, true}}) {
        StartStage();
        Registry().UpdateSafeZoneRadius(5);
        Enemy* bot = SpawnBot({0, 0, 0}, {1});
        SpawnPickup(c.pickup);
        Frames(1);
        Stage().StartGameplay();
        EXPECT_EQ(bot->TargetPos(), (c.chosen ? c.pickup : engine::Vector3{0, 0, 0}));
    }
}

TEST_F(EnemyTest, WithoutPickupsABotHeadsForTheCentreAndLooksAgainEverySecond) {
    StartStage({.dangerZone = false});
    Enemy* bot = SpawnBot({6, 0, 0}, {1});
    Frames(1);
    Stage().StartGameplay();
    Frames(30);
    EXPECT_EQ(bot->TargetPos(), (engine::Vector3{0, 0, 0}));
    EXPECT_LT(bot->Position().x, 6.0f);
    Neutral* pickup = SpawnPickup({6, 0, 3});
    Frames(40);  // the retry a second after the first search finds it
    EXPECT_EQ(bot->TargetPos(), pickup->GetTransform().Position());
}

TEST_F(EnemyTest, IdleAndChaseWaitsForThePlayerThenFollowsForGood) {
    StartStage();
    Registry().UpdateSafeZoneRadius(15);
    Enemy* bot = SpawnBot({0, 0, 0}, {1}, EnemyMovementLogic::IdleAndChasePlayer);
    // Power 25 + 25 + 1 = 51 against 1: this logic follows without needing to be stronger. At 12
    // away, though inside the zone of 15, the player does not set the bot off; at 8 it does.
    Player* p = SpawnPlayer({12, 0, 0}, {25, 25});
    Frames(1);
    Stage().StartGameplay();
    Seconds(1);
    EXPECT_EQ(bot->Position(), (engine::Vector3{0, 0, 0}));
    p->GetTransform().SetPosition({0, 0, 8});
    Frames(8);
    EXPECT_GT(bot->Position().z, 0.0f);
    p->GetTransform().SetPosition({0, 0, 40});  // far away and outside the zone
    const float before = bot->Position().z;
    Seconds(2);
    EXPECT_NEAR(bot->Position().z - before, 4.0f, 0.1f) << "2 units per second, no distance or zone limit";
}

TEST_F(EnemyTest, LimitedBotsWanderAheadOfTheirStartPoint) {
    StartStage({.dangerZone = false});
    Enemy* bot = SpawnBot({0, 0, 0}, {1}, EnemyMovementLogic::LimitedMovement, [](Enemy& e) {
        // The bounds below are those of an arc of radius 2, one radian to either side of +z: z
        // from 2 * cos 1 = 1.08 to 2, and x within 2 * sin 1 = 1.68. The high speed lets the bot
        // go through many targets in 600 frames.
        e.movementRadius = 2;
        e.movementSpeed = 60;
    });
    Frames(1);
    Stage().StartGameplay();
    std::set<std::pair<float, float>> targets;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        engine::Vector3 t = bot->LimitedTarget();
        targets.insert({t.x, t.z});
        ASSERT_GE(t.z, 2 * std::cos(1.0f) - 1e-5f);
        ASSERT_LE(t.z, 2.0f + 1e-5f);
        ASSERT_LE(std::fabs(t.x), 2 * std::sin(1.0f) + 1e-5f);
        ASSERT_EQ(t.y, 0.0f);
    }
    EXPECT_GT(targets.size(), 100u);
}

TEST_F(EnemyTest, HiddenBotsGainFreeMembersWhileThePlayerLeadsOrIsSecond) {
    struct Case {
        const char* name;
        std::vector<int> player;
        bool onScreen;
        int gifts;
    };
    const Case cases[] = {
        {"player leads, off screen", {25}, false, 3},
        {"player second, off screen", {1, 1, 1}, false, 3},  // 4 against 5 and 1
        {"player leads, on screen", {25}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartStage({.dangerZone = false, .freePower = true});
        engine::GameObject& cam = World().CreateObject("Camera");
        cam.AddComponent<engine::Camera>();
        cam.GetTransform().SetPosition({0, 30, -30});
        cam.GetTransform().SetRotation(engine::Quaternion::LookRotation({0, -1, 1}));
        // The camera at height 30 looks down at 45 degrees and meets the floor at the origin, so a
        // bot there is in view; (300, 0, -300) lies behind the camera.
        const engine::Vector3 botAt = c.onScreen ? engine::Vector3{0, 0, 0} : engine::Vector3{300, 0, -300};
        Enemy* bot =
            SpawnBot(botAt, {1}, EnemyMovementLogic::LimitedMovement, [](Enemy& e) { e.movementSpeed = 0; });
        SpawnBot({-300, 0, -300}, {5}, EnemyMovementLogic::LimitedMovement,
                 [](Enemy& e) { e.movementSpeed = 0; });
        SpawnPlayer({0, 0, 40}, c.player);
        Frames(1);
        std::vector<int> gifts;
        // Attached after the first frame, so only gains from StartGameplay on are counted.
        bot->CharactersInsideController()->Health().OnRegeneratedEvent().AddListener(
            [&](int n) { gifts.push_back(n); });
        Stage().StartGameplay();
        Seconds(13);
        EXPECT_EQ(static_cast<int>(gifts.size()), c.gifts);
        for (int g : gifts) {
            EXPECT_GE(g, 1);
            EXPECT_LE(g, 5);
        }
    }
}

TEST_F(EnemyTest, DestroyedBotLeavesTheRegistryAndEntriesOfDeadObjectsAreNeverRead) {
    StartStage({.dangerZone = false});
    Enemy* bot = SpawnBot({0, 0, 0}, {5, 5, 1, 1});
    Player* p = SpawnPlayer({5, 0, 0}, {5, 1, 1, 1, 1});
    for (int i = 0; i < 20; ++i) SpawnPickup({-3.0f - static_cast<float>(i) * 0.5f, 0, 2});
    Frames(1);
    Stage().StartGameplay();
    Frames(3);
    // The player vanishes mid-chase and pickups go with it; the scan resumes over stale entries.
    World().Destroy(p->GetGameObject());
    Seconds(5);
    EXPECT_EQ(Registry().CurrentEnemyAmount(), 1);
    EXPECT_FALSE(bot->IsDead());
}

}  // namespace
}  // namespace arena_test
