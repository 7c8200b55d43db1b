/*
 * Checks how a match is filled: the power of bots by level, where they and the player start, the
 * bonus pickups dropped around the arena, and bots placed by hand or revealed one after another.
 * StartWithSpawner builds a level with a ring of spawn points, and NoPickups gives it settings
 * without chance, to which a test adds the one thing it studies. The player takes its point in its
 * first frame and the bots appear when gameplay starts, so tests spawn the player, run a frame and
 * then start. The planning of bot starts and the power table are also tested without a stage.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "arena/enemies_spawner.h"
#include "arena/enemy_spawner.h"
#include "arena/entities_spawner.h"
#include "arena/extensions.h"
#include "arena_fixture.h"

namespace arena_test {
namespace {

TEST(SpawnerSettingsTest, EnemyPowerByLevelInterpolatesAndTruncates) {
    SpawnerSettings s;
    s.levelAndEnemyPowers = {{1, 0}, {10, 20}, {30, 50}};
    struct Case {
        int level, power;
    };
    // Level 5 lies 4/9 of the way from 0 to 20, which is 8.9 and is cut to 8. Level 11 gives 20 +
    // 30/20 = 21.5, cut to 21, and level 29 gives 48.5, cut to 48. Outside the table the nearest
    // row counts, so -3 gives 0 and 40 gives 50.
    for (Case c : {Case{-3, 0}, Case{1, 0}, Case{5, 8}, Case{10, 20}, Case{11, 21}, Case{29, 48},
                   Case{30, 50}, Case{40, 50}})
        EXPECT_EQ(s.GetEnemyPowerByLevel(c.level), c.power) << "level " << c.level;

    s.levelAndEnemyPowers = {{4, 7}};
    EXPECT_EQ(s.GetEnemyPowerByLevel(1), 7);
    EXPECT_EQ(s.GetEnemyPowerByLevel(100), 7);
    // Two rows of one level have no distance between them to divide by, so the first row's power
    // is taken.
    s.levelAndEnemyPowers = {{3, 5}, {3, 9}};
    EXPECT_EQ(s.GetEnemyPowerByLevel(3), 5) << "equal row levels: t = 0";
    // The difference of these two powers does not fit in 32 bits, so the interpolation has to use
    // a wider type.
    s.levelAndEnemyPowers = {{0, INT32_MIN}, {10, INT32_MAX}};
    EXPECT_EQ(s.GetEnemyPowerByLevel(10), INT32_MAX) << "extreme rows do not overflow";
    s.levelAndEnemyPowers = {};
    EXPECT_EQ(s.GetEnemyPowerByLevel(5), 0);
}

TEST(ExtensionsTest, ShuffleMovesEveryElement) {
    engine::Rng().Seed(3);
    // Starts at 2 because a single element has no other place to go.
    for (int n = 2; n < 9; ++n) {
        for (int round = 0; round < 50; ++round) {
            std::vector<int> v(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
            Extensions::Shuffle(v);
            // No value may remain at its own index. The sort after it then shows that each value
            // is still there exactly once.
            for (int i = 0; i < n; ++i) ASSERT_NE(v[static_cast<size_t>(i)], i);
            std::sort(v.begin(), v.end());
            for (int i = 0; i < n; ++i) ASSERT_EQ(v[static_cast<size_t>(i)], i);
        }
    }
}

class SpawnerTest : public ArenaTest {
protected:
    // A level with an EntitiesSpawner over `points` spawn points on a circle of radius 20.
    EntitiesSpawner* StartWithSpawner(int points, SpawnerSettings settings,
                                      SectionFlags flags = {.dangerZone = false}) {
        auto shared = std::make_shared<SpawnerSettings>(std::move(settings));
        engine::TemplateRef bot = BotTemplate({1});
        auto skins = skins_;
        // The callback builds the spawner as part of the level. It captures locals by reference,
        // so it may not be kept after this function returns.
        StartStage(flags, {80, 80}, [&](engine::GameObject& level) {
            engine::GameObject& o = World().CreateObject("EntitiesSpawner", &level.GetTransform());
            for (int i = 0; i < points; ++i) {
                engine::GameObject& p = World().CreateObject("Point" + std::to_string(i), &o.GetTransform());
                // Steps of 0.7 radians on a radius of 20 put one point 2 * 20 * sin(0.35) = 13.7
                // from the next.
                float a = static_cast<float>(i) * 0.7f;
                p.GetTransform().SetLocalPosition({20 * std::sin(a), 0, 20 * std::cos(a)});
            }
            auto& s = o.AddComponent<EntitiesSpawner>();
            s.settingsOverride = shared;
            s.enemyTemplate = bot;
            s.charactersInsideContainersData = skins;
            s.smallNeutralTemplate = PickupTemplate(1);
            s.middleNeutralTemplate = PickupTemplate(5);
            s.bigNeutralTemplate = PickupTemplate(20);
            s.scanLayerMask = kScanMask;
        });
        return World().FindByName("EntitiesSpawner")->GetComponent<EntitiesSpawner>();
    }
    // With no bonus, a level power of 0 and no drops, each bot's power is known in advance: its
    // template's members plus 3. The count includes the player, so 7 gives 6 bots, which is also
    // how many powers are listed.
    static SpawnerSettings NoPickups(int enemyCount) {
        SpawnerSettings s;
        s.enemyCount = enemyCount;
        s.enemyPowers = {3, 3, 3, 3, 3, 3};
        s.maxRandomAdditionalPower = 0;
        s.levelAndEnemyPowers = {{0, 0}};
        s.startNeutralCount = 0;
        s.neutralCountToSpawnAtTick = 0;
        return s;
    }
    std::vector<Neutral*> Pickups() {
        std::vector<Neutral*> out;
        // Looks through the whole world, so pickups placed by a test are counted along with
        // dropped ones.
        World().ForEachBehaviour([&](engine::Behaviour& b) {
            if (auto* n = dynamic_cast<Neutral*>(&b)) out.push_back(n);
        });
        return out;
    }
};

TEST_F(SpawnerTest, PlayerGoesToTheFirstShuffledPointAndBotsToTheNext) {
    EntitiesSpawner* spawner = StartWithSpawner(7, NoPickups(7));
    Player* p = SpawnPlayer({0, 0, 0}, {1});
    Frames(1);
    ASSERT_EQ(spawner->SpawnCharactersTransforms().size(), 7u);
    EXPECT_EQ(p->Position(), spawner->SpawnCharactersTransforms()[0]->Position());
    // The shuffle moves every element, so the point authored first cannot be first afterwards.
    EXPECT_NE(spawner->SpawnCharactersTransforms()[0]->GetGameObject().Name(), "Point0");
    EXPECT_EQ(Registry().CurrentEnemyAmount(), 0) << "bots come with gameplay";
    Stage().StartGameplay();
    // Read straight after StartGameplay with no frame between, so the bots must be spawned within
    // that call.
    ASSERT_EQ(Registry().CurrentEnemyAmount(), 6);
    for (int i = 0; i < 6; ++i) {
        Enemy* bot = Registry().Enemies()[static_cast<size_t>(i)].Get();
        EXPECT_EQ(bot->Position(),
                  spawner->SpawnCharactersTransforms()[static_cast<size_t>(i + 1)]->Position());
        EXPECT_EQ(Power(bot), 1 + 3) << "template member plus list entry, no bonus, level power 0";
    }
    // Bots take their colours on their first frame, so the colours cannot be compared before it.
    Frames(1);
    std::set<ColorSchemeName> colours;
    for (const auto& e : Registry().Enemies()) colours.insert(e->BaseColorSchemeName());
    EXPECT_EQ(colours.size(), 6u) << "each bot took its own colour on its first frame";
}

TEST_F(SpawnerTest, ShortOfSpawnPointsEachMissingBotLogsTheError) {
    struct Case {
        int points, enemyCount, bots, errors;
    };
    // Five points less the player's leave 4 for the 6 bots wanted, so 2 errors. A count of 1 is
    // the player alone and asks for no bots. With no points at all, both wanted bots are missing.
    for (Case c : {Case{5, 7, 4, 2}, Case{5, 1, 0, 0}, Case{0, 3, 0, 2}}) {
        log_.Clear();
        StartWithSpawner(c.points, NoPickups(c.enemyCount));
        SpawnPlayer({0, 0, 0}, {1});
        Frames(1);
        Stage().StartGameplay();
        EXPECT_EQ(Registry().CurrentEnemyAmount(), c.bots);
        EXPECT_EQ(log_.Errors(),
                  std::vector<std::string>(static_cast<size_t>(c.errors),
                                           "Add child transforms to spawn enemies!!! - EntitiesSpawner"));
    }
}

TEST_F(SpawnerTest, BotPowerIsListEntryPlusBonusPlusLevelPowerAndZeroOnceTheListIsUsedUp) {
    SpawnerSettings s = NoPickups(1);
    s.enemyPowers = {10, 20};
    // At level 5, halfway between the rows, the level power is 50. The first bot thus gets 60 to
    // 63 and the second 70 to 73.
    s.levelAndEnemyPowers = {{0, 0}, {10, 100}};
    s.maxRandomAdditionalPower = 3;
    EntitiesSpawner* spawner = StartWithSpawner(2, s);
    engine::Storage::Settings().SetInt(PlayerAccount::kCurrentLevelKey, 5);
    const int first = spawner->GetEnemyPower();
    EXPECT_GE(first, 10 + 50);
    EXPECT_LE(first, 10 + 3 + 50);
    const int second = spawner->GetEnemyPower();
    EXPECT_GE(second, 20 + 50);
    EXPECT_LE(second, 20 + 3 + 50);
    // The list is used up after two calls. The third gets a plain 0, without the bonus or the
    // level power.
    EXPECT_EQ(spawner->GetEnemyPower(), 0);
    EXPECT_TRUE(spawner->EnemyPowers().empty());

    s.maxRandomAdditionalPower = 0;
    // The level power comes on top of the largest 32-bit number, so the sum has to stop there
    // instead of turning negative.
    s.enemyPowers = {INT32_MAX};
    // The old pointer belongs to the stage that has just been replaced, so it is fetched again.
    spawner = StartWithSpawner(2, s);
    EXPECT_EQ(spawner->GetEnemyPower(), INT32_MAX) << "saturates instead of overflowing";
}

TEST_F(SpawnerTest, PickupSizeFollowsTheChances) {
    struct Case {
        float big, middle;
        int expectedPower;
    };
    // Chances of 0 and 1 leave nothing to luck: big gives 20, middle 5, and neither gives the
    // small pickup of 1.
    for (Case c : {Case{1, 0, 20}, Case{0, 0, 1}, Case{0, 1, 5}}) {
        SpawnerSettings s = NoPickups(1);
        s.bigNeutralSpawnChance = c.big;
        s.middleNeutralSpawnChance = c.middle;
        s.startNeutralCount = 20;
        StartWithSpawner(1, s);
        Stage().StartGameplay();
        std::vector<Neutral*> pickups = Pickups();
        // Fewer than 20 are accepted, since a drop is skipped when it finds no empty place. The
        // lower bound also keeps the loop below from passing on an empty list.
        EXPECT_GE(pickups.size(), 15u);
        for (Neutral* n : pickups) EXPECT_EQ(n->power, c.expectedPower);
    }
}

TEST_F(SpawnerTest, PickupsFallInsideTheZoneOnTheGroundAndStopWithTheLevel) {
    SpawnerSettings s = NoPickups(1);
    s.startNeutralCount = 10;
    s.neutralCountToSpawnAtTick = 3;
    s.neutralSpawnTimer = 1;
    StartWithSpawner(1, s, {.dangerZone = true});
    // Set before gameplay starts, because the first drop already falls inside this radius.
    Registry().UpdateSafeZoneRadius(12);
    Stage().StartGameplay();
    EXPECT_EQ(Pickups().size(), 13u) << "the start drop plus the first tick";
    // Ticks at 1 s and 2 s add 3 pickups each: 13 + 6 = 19. The extra 0.05 s keeps the second tick
    // clear of rounding.
    Seconds(2.05);
    EXPECT_EQ(Pickups().size(), 19u);
    for (Neutral* n : Pickups()) {
        EXPECT_EQ(n->GetTransform().Position().y, 0.0f);
        EXPECT_LE(n->GetTransform().Position().Magnitude(), 12.0f);
    }
    Stage().WinGame();
    // Long enough for about three more ticks if the timer were still running.
    Seconds(3);
    EXPECT_EQ(Pickups().size(), 19u) << "no drops after the level end; the lying ones stay";
}

TEST_F(SpawnerTest, PickupsFollowTheZoneAndOnlyWithoutOneStayInsideTheArena) {
    struct Case {
        bool zone;
        float zoneRadius, limit;  // the arena's inscribed radius is 40
        bool someBeyondTheArenaCircle;
    };
    // Without a zone the limit is the circle of radius 40 inside the arena. A zone of 60 replaces
    // that limit, so pickups may then lie beyond 40.
    for (Case c : {Case{false, 0, 40, false}, Case{true, 60, 60, true}}) {
        SCOPED_TRACE(c.zone ? "zone larger than the arena" : "no zone");
        SpawnerSettings s = NoPickups(1);
        s.startNeutralCount = 30;
        StartWithSpawner(1, s, {.dangerZone = c.zone});
        if (c.zone) Registry().UpdateSafeZoneRadius(c.zoneRadius);
        Stage().StartGameplay();
        bool beyond = false;
        for (Neutral* n : Pickups()) {
            const float d = n->GetTransform().Position().Magnitude();
            EXPECT_LE(d, c.limit);
            beyond = beyond || d > 40.0f;
        }
        // Checked in both directions: with the large zone at least one pickup must lie beyond 40,
        // otherwise the zone would not be what sets the limit.
        EXPECT_EQ(beyond, c.someBeyondTheArenaCircle);
    }
}

TEST_F(SpawnerTest, AFullArenaSkipsTheDrop) {
    SpawnerSettings s = NoPickups(1);
    StartWithSpawner(1, s);
    // The pickup in the middle leaves no empty place in so small a zone. The search must give up
    // and report false instead of trying for ever, and the drop must pass that result on.
    Registry().UpdateSafeZoneRadius(0.5f);
    SpawnPickup({0, 0, 0});
    auto* spawner = World().FindByName("EntitiesSpawner")->GetComponent<EntitiesSpawner>();
    engine::Vector3 where;
    EXPECT_FALSE(spawner->GetEmptyRandomPos(where));
    EXPECT_FALSE(spawner->TrySpawnNeutralTemplate());
}

TEST_F(SpawnerTest, TwoCrowdsTouchingOnePickupInOneFrameOnlyTheFirstGains) {
    StartStage({.dangerZone = false});
    // Circles of radius 1.1 that do not touch each other, both reaching the pickup in the middle.
    Player* p = SpawnPlayer({-1.2f, 0, 0}, {5});
    Enemy* bot = SpawnBot({1.2f, 0, 0}, {5});
    Frames(2);
    // Taken after the crowds have settled, so that the pickup is the one change to the sum.
    const int before = Power(p) + Power(bot);
    engine::Ref<Neutral> pickup = SpawnPickup({0, 0, 0}, 7);
    Frames(1);
    EXPECT_FALSE(pickup) << "collected and removed at the end of the frame";
    // The sum grows by 7 and not by 14. Which of the two crowds gets the pickup is left open.
    EXPECT_EQ(Power(p) + Power(bot), before + 7);
}

TEST_F(SpawnerTest, HandPlacedBotTakesTheSpawnersSettings) {
    engine::TemplateRef bot = BotTemplate({1});
    auto skins = skins_;
    StartStage({.dangerZone = false}, {80, 80}, [&](engine::GameObject& level) {
        engine::GameObject& o = World().CreateObject("EnemySpawner", &level.GetTransform());
        o.GetTransform().SetLocalPosition({5, 0, 6});
        auto& s = o.AddComponent<EnemySpawner>();
        s.enemyTemplate = bot;
        s.charactersInsideContainersData = skins;
        s.skin = SkinName::Zombie;
        s.color = ColorSchemeName::Purple;
        // The template's one member comes on top, so the bot has 10 in the end.
        s.startPower = 9;
        s.movementSpeed = 3;
        s.movementLogic = EnemyMovementLogic::IdleAndChasePlayer;
        // This goes into the bot's idleAndChasePlayerDistance; its separate ChasingPlayerDistance
        // must stay at 12.
        s.chasingPlayerDistance = 7;
        s.movementRadius = 4;
    });
    Frames(2);
    auto* s = World().FindByName("EnemySpawner")->GetComponent<EnemySpawner>();
    Enemy* e = s->SpawnedEnemy();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Position(), (engine::Vector3{5, 0, 6}));
    EXPECT_EQ(&e->GetTransform().GetGameObject().GetTransform(), &e->GetTransform());
    EXPECT_EQ(e->GetTransform().Parent(), &s->GetTransform());
    EXPECT_EQ(e->BaseColorSchemeName(), ColorSchemeName::Purple);
    EXPECT_EQ(e->movementSpeed, 3.0f);
    EXPECT_EQ(e->idleAndChasePlayerDistance, 7.0f);
    EXPECT_EQ(e->ChasingPlayerDistance(), 12.0f) << "the template's own value stays";
    EXPECT_EQ(e->movementRadius, 4.0f);
    EXPECT_EQ(e->movementLogic, EnemyMovementLogic::IdleAndChasePlayer);
    EXPECT_EQ(e->CharactersInsideController()->charactersInsideContainer->SkinName(), SkinName::Zombie);
    EXPECT_EQ(Power(e), 10);
    EXPECT_TRUE(Registry().ColorSchemeNames().empty()) << "no colour was drawn from the registry";
}

TEST_F(SpawnerTest, SequenceRevealsOneBotPerPlayerKill) {
    engine::TemplateRef bot = BotTemplate({1});
    auto skins = skins_;
    StartStage({.dangerZone = false}, {80, 80}, [&](engine::GameObject& level) {
        engine::GameObject& row = World().CreateObject("EnemiesSpawner", &level.GetTransform());
        row.AddComponent<EnemiesSpawner>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& o = World().CreateObject("Spawn" + std::to_string(i), &row.GetTransform());
            o.GetTransform().SetLocalPosition({static_cast<float>(i) * 20 - 20, 0, 30});
            auto& s = o.AddComponent<EnemySpawner>();
            s.enemyTemplate = bot;
            s.charactersInsideContainersData = skins;
        }
    });
    // Sixty units from the row of bots, so the player takes no part in the first half of the test.
    Player* p = SpawnPlayer({0, 0, -30}, {25});
    Frames(2);
    engine::Transform& row = World().FindByName("EnemiesSpawner")->GetTransform();
    auto active = [&](size_t i) { return row.GetChild(i)->GetGameObject().ActiveInHierarchy(); };
    EXPECT_TRUE(active(0));
    EXPECT_FALSE(active(1));
    EXPECT_FALSE(active(2));
    EXPECT_EQ(Registry().CurrentEnemyAmount(), 3) << "hidden bots are registered";

    // A kill by someone else reveals nothing.
    row.GetChild(0)
        ->GetGameObject()
        .GetComponentInChildren<Enemy>()
        ->CharactersInsideController()
        ->Health()
        .Damage(5);
    // Well past the 0.2 s that a reveal takes, so a wrong one would have shown by now.
    Seconds(1);
    EXPECT_FALSE(active(1));

    // The player's kill: the next one pops in 0.2 s later.
    StartStage({.dangerZone = false}, {80, 80}, [&](engine::GameObject& level) {
        engine::GameObject& row2 = World().CreateObject("EnemiesSpawner", &level.GetTransform());
        row2.AddComponent<EnemiesSpawner>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& o = World().CreateObject("Spawn" + std::to_string(i), &row2.GetTransform());
            o.GetTransform().SetLocalPosition({static_cast<float>(i) * 20 - 20, 0, 30});
            auto& s = o.AddComponent<EnemySpawner>();
            s.enemyTemplate = bot;
            s.charactersInsideContainersData = skins;
        }
    });
    p = SpawnPlayer({0, 0, -30}, {25});
    Frames(2);
    // The earlier row and the lambda over it belong to the replaced stage and must not be used
    // from here on.
    engine::Transform& row2 = World().FindByName("EnemiesSpawner")->GetTransform();
    auto active2 = [&](size_t i) { return row2.GetChild(i)->GetGameObject().ActiveInHierarchy(); };
    Enemy* first = row2.GetChild(0)->GetGameObject().GetComponentInChildren<Enemy>();
    // Puts the player right beside the first bot so that the fight starts at once.
    p->GetTransform().SetPosition(first->Position() + engine::Vector3{0.5f, 0, 0});
    int frames = 0;
    // Stepping one frame at a time stops in the very frame of the kill, which the count below
    // starts from. The cap of 600 frames, 10 s, keeps a kill that does not happen from hanging the
    // test.
    while (Registry().KilledEnemiesByPlayer() == 0 && frames < 600) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(Registry().KilledEnemiesByPlayer(), 1);
    EXPECT_FALSE(active2(1));
    // The delay of 0.2 s is 12 frames: still hidden after 11, shown after one more.
    Frames(11);
    EXPECT_FALSE(active2(1));
    Frames(1);
    EXPECT_TRUE(active2(1)) << "0.2 s after the kill";
    EXPECT_LT(row2.GetChild(1)->LocalScale().x, 0.2f) << "pops in from nothing";
    Seconds(0.6);
    EXPECT_NEAR(row2.GetChild(1)->LocalScale().x, 1.0f, 1e-5);
    // One kill reveals one bot, so the third stays hidden.
    EXPECT_FALSE(active2(2));
}

TEST(FairStartTest, NearPointsAreSwappedForFarOnesAndOtherwiseGoToTheWeakest) {
    using Start = EntitiesSpawner::BotStart;
    struct Case {
        const char* what;
        // Index 0 is the player's own point, so bots are planned from index 1 on.
        std::vector<float> pointX;  // on a line; the player stands at x = 0
        float safe;
        std::vector<int32_t> powers;  // in draw order
        // Each pair is a point's index in pointX and the power of the bot that starts there.
        std::vector<std::pair<int, int32_t>> plan;
    };
    // In the third case point 1 at x = 5 is too near. Of the spares, point 3 at 8 is near as well,
    // so the bot moves to point 4 at 25. In the fourth there are no spares, so powers 1, 4 and 9
    // go to the points at 5, 8 and 20, the weakest nearest. In the fifth the point at 2 is nearer
    // than the one at 3 and gets the weaker bot. In the last, bots without a point are left out of
    // the plan.
    const Case cases[] = {
        {"no rule: points 1..n in order", {0, 5, 20}, 0, {7, 3}, {{1, 7}, {2, 3}}},
        {"all far: as authored, spares unused", {0, 20, 25, 30}, 10, {7, 3}, {{1, 7}, {2, 3}}},
        {"a near point takes the first far spare", {0, 5, 20, 8, 25}, 10, {7, 3}, {{4, 7}, {2, 3}}},
        {"too few far points: weakest nearest", {0, 5, 8, 20}, 10, {9, 1, 4}, {{1, 1}, {2, 4}, {3, 9}}},
        {"everything near", {0, 3, 2}, 10, {6, 2}, {{1, 6}, {2, 2}}},
        {"more bots than points", {0, 20}, 10, {4, 5, 6}, {{1, 4}}},
    };
    for (const Case& c : cases) {
        std::vector<engine::Vector3> points;
        for (float x : c.pointX) points.push_back({x, 0, 0});
        // The empty braces are the player's position, the origin, so each x is also the distance
        // to the player.
        std::vector<Start> plan = EntitiesSpawner::PlanBotStarts(points, {}, c.safe, c.powers);
        std::vector<std::pair<int, int32_t>> got;
        for (const Start& s : plan) got.emplace_back(s.point, s.power);
        EXPECT_EQ(got, c.plan) << c.what;
    }
}

TEST_F(SpawnerTest, NoBotStartsWithinTheSafeDistanceWhileThePointsAllow) {
    // Ten points 13.7 apart on a circle of radius 20: each has two neighbours inside 15.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Rng().Seed(seed);
        // A count of 6 makes five bots for the nine points the player leaves, so there are spares
        // to swap for near points.
        EntitiesSpawner* spawner = StartWithSpawner(10, NoPickups(6));
        // Set before StartGameplay, which is when the bots get their points.
        spawner->safeStartDistance = 15;
        Player* p = SpawnPlayer({0, 0, 0}, {1});
        // The player moves to its own point in this frame, and the bots' distances are measured
        // from there.
        Frames(1);
        Stage().StartGameplay();
        ASSERT_EQ(Registry().CurrentEnemyAmount(), 5);
        for (const auto& e : Registry().Enemies())
            EXPECT_GE(engine::Vector3::Distance(e->Position(), p->Position()), 15.0f) << "seed " << seed;
    }
}

}  // namespace
}  // namespace arena_test
