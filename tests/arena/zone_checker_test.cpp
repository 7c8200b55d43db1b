/*
 * Tests how a crowd loses members outside the safe zone: one as soon as the departure is noticed,
 * then one for each further full second. Bot sets the radius to 10 by hand, and the tests move the
 * bot's transform directly, then step frames and read its power. Since the position is sampled
 * only every 0.1 s, FramesUntilLoss finds the frame of the first loss, and later ticks are counted
 * from there.
 */
#include <string>
#include <vector>

#include "arena_fixture.h"

namespace arena_test {
namespace {

class ZoneCheckerTest : public ArenaTest {
protected:
    // A bot of power 10 standing at the origin, gameplay not started (so it does not walk).
    Enemy* Bot(std::vector<int> hps = {5, 5}) {
        StartStage();
        Registry().UpdateSafeZoneRadius(10);
        Enemy* bot = SpawnBot({0, 0, 0}, std::move(hps));
        Frames(2);
        return bot;
    }
    // Frames until the power changes (at most `limit`); returns how many were stepped.
    int FramesUntilLoss(Enemy* bot, int limit = 20) {
        // Reaching the limit also ends the loop, so callers check the power or the outside state
        // themselves. The default of 20 frames is a third of a second, too short to reach a
        // one-second tick.
        const int before = Power(bot);
        int f = 0;
        while (Power(bot) == before && f < limit) {
            Frames(1);
            ++f;
        }
        return f;
    }
};

TEST_F(ZoneCheckerTest, LosesOneMemberAtOnceThenOnePerFullSecond) {
    Enemy* bot = Bot();
    bot->GetTransform().SetPosition({20, 0, 0});
    const int f = FramesUntilLoss(bot);
    EXPECT_LE(f, 7) << "sampled every 0.1 s";
    ASSERT_EQ(Power(bot), 9) << "first member at 0 s";
    EXPECT_TRUE(bot->ZoneChecker().IsOutsideSafeZone());
    // 60 frames make one second from the first loss, so 59 must change nothing and the next one
    // must cost a member.
    Frames(59);
    EXPECT_EQ(Power(bot), 9);
    Frames(1);
    EXPECT_EQ(Power(bot), 8) << "second member at 1 s";
    Frames(59);
    EXPECT_EQ(Power(bot), 8);
    Frames(1);
    EXPECT_EQ(Power(bot), 7) << "third member at 2 s";
    Frames(30);
    EXPECT_EQ(Power(bot), 7) << "2.5 s outside cost three members";
}

TEST_F(ZoneCheckerTest, ExactlyAtTheRadiusNothingChanges) {
    struct Case {
        const char* name;
        bool startOutside;
    };
    for (Case c : {Case{"inside stays inside", false}, Case{"outside stays outside", true}}) {
        SCOPED_TRACE(c.name);
        Enemy* bot = Bot();
        if (c.startOutside) {
            bot->GetTransform().SetPosition({20, 0, 0});
            FramesUntilLoss(bot);
            ASSERT_TRUE(bot->ZoneChecker().IsOutsideSafeZone());
        }
        // On the boundary the earlier state holds: a bot inside has not left and a bot outside has
        // not returned, so the latter goes on paying at 1, 2 and 3 s.
        bot->GetTransform().SetPosition({6, 0, 8});  // length exactly 10
        const int power = Power(bot);
        Seconds(3);
        EXPECT_EQ(bot->ZoneChecker().IsOutsideSafeZone(), c.startOutside);
        if (c.startOutside)
            EXPECT_EQ(Power(bot), power - 3);
        else
            EXPECT_EQ(Power(bot), power);
    }
}

TEST_F(ZoneCheckerTest, EachDepartureCostsOneMemberAndTicksDoNotCarryOver) {
    Enemy* bot = Bot();
    bot->GetTransform().SetPosition({20, 0, 0});
    FramesUntilLoss(bot);
    ASSERT_EQ(Power(bot), 9);
    Frames(12);  // 0.2 s outside
    bot->GetTransform().SetPosition({0, 0, 0});
    Frames(12);  // back inside, noticed within 0.1 s
    EXPECT_FALSE(bot->ZoneChecker().IsOutsideSafeZone());
    EXPECT_EQ(Power(bot), 9);
    bot->GetTransform().SetPosition({20, 0, 0});
    FramesUntilLoss(bot);
    EXPECT_EQ(Power(bot), 8) << "the second departure costs one at once";
    // The old tick would fall 60 frames after the first loss. 24 have passed in the two waits and
    // up to 7 in noticing the second departure, so it would land about 29 to 35 frames into these
    // 50.
    Frames(50);  // the first stay's one-second tick would have fallen in here
    EXPECT_EQ(Power(bot), 8);
}

TEST_F(ZoneCheckerTest, TheZoneIsASphereAroundTheOrigin) {
    Enemy* bot = Bot();
    // Only the height exceeds the radius, so a distance measured on the ground plane would miss
    // it.
    bot->GetTransform().SetPosition({0, 11, 0});
    FramesUntilLoss(bot);
    EXPECT_EQ(Power(bot), 9);
}

TEST_F(ZoneCheckerTest, EventsComeInOrderAndTheLastMemberDestroysTheCrowdFirst) {
    Enemy* bot = Bot({1});
    std::vector<std::string> log;
    bot->OnCharacterEnteredOutsideZoneEvent().AddListener([&] { log.push_back("entered"); });
    bot->CharactersInsideController()->Health().OnDestroyedEvent().AddListener(
        [&] { log.push_back("destroyed"); });
    bot->OnCharacterOutsideZoneEvent().AddListener(
        [&] { log.push_back(bot->GetGameObject().IsDestroying() ? "outside after destroy" : "outside"); });
    bot->GetTransform().SetPosition({20, 0, 0});
    // Enough for one sample. The bot's crowd is destroyed in here, so the checks afterwards use
    // the log and the registry, not the bot.
    Frames(8);
    EXPECT_EQ(log, (std::vector<std::string>{"entered", "destroyed", "outside after destroy"}));
    EXPECT_EQ(Registry().CurrentEnemyAmount(), 0);
}

TEST_F(ZoneCheckerTest, WithoutABattleZoneNobodyIsEverOutside) {
    StartStage({.dangerZone = false});
    Enemy* bot = SpawnBot({100000, 0, 0}, {5, 5});
    Seconds(3);
    EXPECT_EQ(Power(bot), 10);
    EXPECT_FALSE(bot->ZoneChecker().IsOutsideSafeZone());
}

}  // namespace
}  // namespace arena_test
