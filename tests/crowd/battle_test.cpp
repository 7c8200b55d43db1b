/*
 * Stages fights between crowds and checks who attacks, how much power moves, in what order the
 * events arrive and where the members stand. A typical test spawns crowds, reports contact to
 * their controllers through OnOtherGroupEntered, advances the fixture's driver and then reads
 * RealPower, IsFighting or the roster. The first battle step comes one second after the first
 * contact; it deals 0.3 of the attacker's power, split over its opponent entries, and the attacker
 * gains what its victims lose. Once a crowd is destroyed its pointers dangle, so Alive, which goes
 * by id, has to be asked first.
 */
#include "crowd_fixture.h"

#include <cmath>
#include <set>

namespace crowd_test {
namespace {

class BattleTest : public CrowdFixture {
protected:
    // Contact is reported once per side, because a controller learns only of the group passed to
    // it. The order matters for equal crowds: a is told first, so its loop starts first.
    void Touch(Crowd& a, Crowd& b) {
        a.controller->OnOtherGroupEntered(*b.controller);
        b.controller->OnOtherGroupEntered(*a.controller);
    }
    void Separate(Crowd& a, Crowd& b) {
        a.controller->OnOtherGroupExited(*b.controller);
        b.controller->OnOtherGroupExited(*a.controller);
    }
    // Far apart, so the circles never touch by themselves: the tests decide who fights.
    engine::Vector3 Far(float x) { return {x * 100.0f, 0, 0}; }
};

TEST_F(BattleTest, StrongerCrowdWinsWithItsEventsInOrder) {
    auto skin = MakeSkin({1, 5, 25});
    Crowd a = Spawn("A", skin, {5, 5, 5, 5}, Far(0));
    Crowd b = Spawn("B", skin, {5, 5}, Far(1));
    driver_.Frames(1);
    std::vector<std::string> events;
    a.controller->Health().OnChangedValueEvent().AddListener([&](int v, int p, int d) {
        events.push_back("A " + std::to_string(v) + " " + std::to_string(p) + " " + std::to_string(d));
    });
    b.controller->Health().OnChangedValueEvent().AddListener([&](int v, int p, int d) {
        events.push_back("B " + std::to_string(v) + " " + std::to_string(p) + " " + std::to_string(d));
    });
    b.controller->Health().OnDestroyedEvent().AddListener([&] { events.push_back("B destroyed"); });
    a.controller->OnKilledOtherGroupEvent().AddListener([&](CrowdOwner* o) {
        events.push_back(o == b.owner ? "A killed B" : "A killed someone else");
    });
    Touch(a, b);
    EXPECT_TRUE(a.controller->IsFighting());
    // The two waits bracket the first step: nothing at 0.95 s, one exchange by 1.05 s.
    driver_.Seconds(0.95);
    EXPECT_TRUE(events.empty());
    driver_.Seconds(0.1);
    // Each string holds new value, previous value and change. A has 20 and B 10, so A deals 0.3 x
    // 20 = 6, leaving B 4 and A 26. The victim's loss is reported before the attacker's gain, and
    // B, being weaker, deals nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"B 4 10 -6", "A 26 20 6"}));
    EXPECT_EQ(b.controller->RealPower(), 4);
    events.clear();
    driver_.Seconds(0.4);
    // 0.3 x 26 = 7.8 truncates to 7, but B has just 4 left, so A gains 4 and reaches 30. The
    // destruction and the kill are announced between B's loss and A's gain.
    EXPECT_EQ(events, (std::vector<std::string>{"B 0 4 -4", "B destroyed", "A killed B", "A 30 26 4"}));
    EXPECT_FALSE(b.Alive());  // its owner destroyed it at the end of that frame
    driver_.Seconds(0.5);
    EXPECT_FALSE(a.controller->IsFighting());  // the next step found nobody
    EXPECT_EQ(a.controller->RealPower(), 30);
}

// Of two equal crowds whose steps fall in one frame, the loop started first steps first, and the
// ">=" test lets it attack; the other is then the weaker one.
TEST_F(BattleTest, EqualCrowdsFirstStartedLoopAttacksFirst) {
    for (bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A's loop first" : "B's loop first");
        auto skin = MakeSkin({1, 5});
        Crowd a = Spawn("A", skin, {5, 5}, Far(0));
        Crowd b = Spawn("B", skin, {5, 5}, Far(1));
        driver_.Frames(1);
        if (aFirst) {
            a.controller->OnOtherGroupEntered(*b.controller);
            b.controller->OnOtherGroupEntered(*a.controller);
        } else {
            b.controller->OnOtherGroupEntered(*a.controller);
            a.controller->OnOtherGroupEntered(*b.controller);
        }
        driver_.Seconds(1.01);
        // Both start at 10. The first to step deals 0.3 x 10 = 3, which makes 13 against 7, and
        // the other's step in that frame then finds itself weaker and deals nothing.
        EXPECT_EQ(a.controller->RealPower(), aFirst ? 13 : 7);
        EXPECT_EQ(b.controller->RealPower(), aFirst ? 7 : 13);
        EXPECT_EQ(a.controller->RealPower() + b.controller->RealPower(), 20);
        // Both crowds survive the single exchange, so they are removed by hand, with a frame to
        // complete it, before the second order is tried.
        world_.Destroy(*a.object);
        world_.Destroy(*b.object);
        driver_.Frames(1);
    }
}

TEST_F(BattleTest, DamageIsSplitTruncatedAndAtLeastOne) {
    auto skin = MakeSkin({1});
    Crowd small = Spawn("Small", skin, {1, 1}, Far(0));
    std::vector<Crowd> others;
    for (int i = 0; i < 3; ++i) others.push_back(Spawn("O" + std::to_string(i), skin, {1, 1}, Far(1 + i)));
    driver_.Frames(1);
    // Just the small crowd is told of the contacts, so the three others never start a loop and all
    // changes come from its one step.
    for (auto& o : others) small.controller->OnOtherGroupEntered(*o.controller);
    driver_.Seconds(1.01);
    // The share is 0.3 x 2 / 3 = 0.2. Raised to 1 for each of three opponents, it takes 3 in total
    // and lifts the small crowd from 2 to 5, more than 0.3 of its power.
    for (auto& o : others) EXPECT_EQ(o.controller->RealPower(), 1);  // 0.2 truncates to 0, raised to 1
    EXPECT_EQ(small.controller->RealPower(), 5);
}

TEST_F(BattleTest, SecondOpponentJoinsWithoutRestartingTheDelay) {
    auto skin = MakeSkin({1, 5, 25});
    Crowd a = Spawn("A", skin, {25, 5, 5, 5}, Far(0));  // 40
    Crowd b = Spawn("B", skin, {5}, Far(1));
    Crowd c = Spawn("C", skin, {5}, Far(2));
    driver_.Frames(1);
    a.controller->OnOtherGroupEntered(*b.controller);
    driver_.Seconds(0.6);
    // Had this second contact restarted the one-second delay, the first step would fall at 1.6 s
    // and both opponents would still be alive at the check below.
    a.controller->OnOtherGroupEntered(*c.controller);
    driver_.Seconds(0.45);  // 1.05 s after the first touch
    // 0.3 x 40 / 2 = 6 each: both die; the gains are what they had.
    EXPECT_FALSE(b.Alive());  // both died in that step and went at its frame's end
    EXPECT_FALSE(c.Alive());
    // The 6 dealt to each exceeds the 5 it has, so the gain is capped at 5 apiece: 40 + 5 + 5 =
    // 50.
    EXPECT_EQ(a.controller->RealPower(), 50);
}

TEST_F(BattleTest, OpponentListedTwiceAndKilledOnceGivesNothingMore) {
    auto skin = MakeSkin({1, 5, 25});
    Crowd a = Spawn("A", skin, {25, 5}, Far(0));  // 30: deals 0.3 x 30 / 2 = 4 per entry
    Crowd b = Spawn("B", skin, {1, 1, 1}, Far(1));
    driver_.Frames(1);
    a.controller->OnOtherGroupEntered(*b.controller);
    a.controller->OnOtherGroupEntered(*b.controller);
    driver_.Seconds(1.01);
    EXPECT_FALSE(b.Alive());
    // The first entry's 4 kills B, which had 3, and the gain is 3. The second entry meets a dead
    // crowd and must add nothing, so 30 becomes 33.
    EXPECT_EQ(a.controller->RealPower(), 33);
}

TEST_F(BattleTest, LastOpponentLeavingSendsTheMembersBackToTheRing) {
    auto skin = MakeSkin({1, 5});
    Crowd a = Spawn("A", skin, {5, 1, 1, 1, 1}, Far(0));
    // Six units apart on the x axis, so walking towards the fight shows up as a growing x for A's
    // members.
    Crowd b = Spawn("B", skin, {5, 1, 1, 1, 1}, Far(0) + engine::Vector3{6, 0, 0});
    Settle();
    Touch(a, b);
    driver_.Seconds(0.5);
    auto members = a.controller->Roster();
    EXPECT_GT(members[0]->GetTransform().Position().x, 1.0f);  // walked towards the fight
    Separate(a, b);
    EXPECT_FALSE(a.controller->IsFighting());
    driver_.Seconds(0.5);
    // The first roster member's place in the ring is the centre, hence local position zero.
    EXPECT_TRUE(members[0]->LocalPosition().ApproxEquals(engine::Vector3::Zero()));
    EXPECT_EQ(a.controller->RealPower(), 9);  // left before the first step
}

TEST_F(BattleTest, RingPlacement) {
    auto skin = MakeSkin({1, 5});
    Crowd one = Spawn("One", skin, {1}, Far(0));
    Settle();
    EXPECT_EQ(one.controller->Roster()[0]->LocalPosition(), engine::Vector3::Zero());

    // The installed config is shared and const, so the test changes a copy. The crowd spawned
    // above has already been checked under the old settings.
    auto config = std::make_shared<CrowdConfig>(*config_);
    config->idleCharactersGroupSettings.minMaxRadius = {2, 2};  // radius 2 at any power
    SetCrowdConfig(config);
    Crowd five = Spawn("Five", skin, {5, 1, 1, 1, 1}, Far(1));
    driver_.Frames(1);
    five.controller->AddCharacters(0);  // authored members stand where authored until the first placement
    Settle();
    // The first member takes the centre and the other four share the circle in quarter turns,
    // starting at +z and going on through +x.
    const engine::Vector3 expected[] = {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {-2, 0, 0}};
    auto roster = five.controller->Roster();
    ASSERT_EQ(roster.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(roster[i]->LocalPosition().x, expected[i].x, 1e-4f);
        EXPECT_NEAR(roster[i]->LocalPosition().z, expected[i].z, 1e-4f);
    }
}

TEST_F(BattleTest, RadiusAndSpacingCurves) {
    IdleCharactersGroupSettings idle;
    BattleSettings battle;
    struct Row {
        int x;
        float radius, spacing;
    };
    // Values on both sides of each bend. The radius stays 1.7 up to 5, then grows by 0.8 over 295
    // steps to 2.5 at 300; the spacing stays 1 up to 6, then falls by 0.5 over 14 steps to 0.5 at
    // 20. So 13 gives 1 - 0.5 x 7 / 14 = 0.75. Beyond the ends the values stay flat.
    const Row rows[] = {{0, 1.7f, 1}, {5, 1.7f, 1}, {6, 1.7f + 0.8f / 295, 1}, {13, 1.7f + 0.8f * 8 / 295, 0.75f},
                        {20, 1.7f + 0.8f * 15 / 295, 0.5f}, {300, 2.5f, 0.5f}, {1000, 2.5f, 0.5f}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.x);
        EXPECT_NEAR(idle.GetRadiusByCharactersCount(r.x), r.radius, 1e-5f);
        EXPECT_NEAR(battle.GetDistanceByCharactersCount(r.x), r.spacing, 1e-5f);
    }
}

TEST_F(BattleTest, ElevenMembersStandOnACrescent) {
    auto skin = MakeSkin({1});
    Crowd a = Spawn("A", skin, std::vector<int>(11, 1), Far(0));
    Crowd b = Spawn("B", skin, {1}, Far(0) + engine::Vector3{10, 0, 0});
    driver_.Frames(1);
    a.controller->OnOtherGroupEntered(*b.controller);
    driver_.Seconds(0.9);  // before the first battle step: everyone has reached the line
    const auto roster = a.controller->Roster();
    ASSERT_EQ(roster.size(), 11u);
    std::vector<engine::Vector3> at;
    for (const CharacterInside* m : roster) at.push_back(m->GetTransform().Position());
    // Eleven members are 5 past the bend at 6, so the spacing is 1 - 0.5 x 5 / 14, about 0.821.
    // Index 5 is the middle one, with five gaps on either side, which puts the ends near z = -4.11
    // and 4.11.
    const float spacing = 1 - 0.5f * 5 / 14;
    EXPECT_NEAR(at[1].z - at[0].z, spacing, 1e-4f);
    // The fight's centre is x = 5; the line's ends stand one unit short of it, the middle further back.
    EXPECT_NEAR(at[0].x, 4.0f, 1e-4f);
    EXPECT_NEAR(at[10].x, 4.0f, 1e-4f);
    EXPECT_NEAR(at[5].x, 4.0f - 2.7f, 0.05f);
    EXPECT_NEAR(at[5].z, 0.0f, 1e-4f);
    // The side vector is direction x up = (1,0,0) x (0,1,0) = (0,0,1): the first member stands at -z.
    EXPECT_NEAR(at[0].z, -5 * spacing, 1e-4f);
    EXPECT_NEAR(at[10].z, 5 * spacing, 1e-4f);
}

TEST_F(BattleTest, LongRandomFightKeepsItsInvariants) {
    auto skin = MakeSkin({1, 5, 25, 125});
    // Replaces the fixture's seed so that the four rounds draw the same crowds on each run. Range
    // leaves out its upper bound here: Range(0, 3) indexes a list of three.
    engine::Rng().Seed(20240607);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::vector<int> hpsA, hpsB;
        for (int i = 0, n = engine::Rng().Range(1, 12); i < n; ++i) hpsA.push_back(std::vector<int>{1, 5, 25}[engine::Rng().Range(0, 3)]);
        for (int i = 0, n = engine::Rng().Range(1, 12); i < n; ++i) hpsB.push_back(std::vector<int>{1, 5, 25}[engine::Rng().Range(0, 3)]);
        Crowd a = Spawn("A", skin, hpsA, Far(0));
        Crowd b = Spawn("B", skin, hpsB, Far(0) + engine::Vector3{5, 0, 0});
        driver_.Frames(1);
        Touch(a, b);
        const int total = a.controller->RealPower() + b.controller->RealPower();
        // The frame limit ends a fight that never finishes; the check after the loop then fails
        // because both crowds are alive.
        for (int frame = 0; frame < 60 * 60 && a.Alive() && b.Alive(); ++frame) {
            driver_.Frames(1);
            for (Crowd* c : {&a, &b}) {
                // A crowd may have gone in the frame just run, and its controller pointer with it,
                // so this must come before the roster is read.
                if (!c->Alive()) continue;
                auto roster = c->controller->Roster();
                std::set<CharacterInside*> unique(roster.begin(), roster.end());
                ASSERT_EQ(unique.size(), roster.size());
                for (auto* m : roster) ASSERT_FALSE(m->GetGameObject().IsDestroying());
                ASSERT_EQ(roster.size(), static_cast<size_t>(c->controller->CharactersCount()));
            }
            // A step moves power from one crowd to the other, so the sum holds while both live. A
            // dead crowd that is still present is left out; the final check covers the winner's
            // total.
            if (a.Alive() && b.Alive() && !a.controller->Health().IsDead() && !b.controller->Health().IsDead()) {
                ASSERT_EQ(a.controller->RealPower() + b.controller->RealPower(), total);
            }
        }
        ASSERT_NE(a.Alive(), b.Alive());
        Crowd& winner = a.Alive() ? a : b;
        EXPECT_EQ(winner.controller->RealPower(), total);
        world_.Destroy(*winner.object);
        driver_.Frames(1);
    }
}

}  // namespace
}  // namespace crowd_test
