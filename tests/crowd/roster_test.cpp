/*
 * Checks how a crowd's power is carried by its members: which templates a gain spawns, how small
 * members merge into larger ones, which members a loss takes, and what a new skin or colour does.
 * RealPower changes within the call, while placing and merging need frames, so tests call Settle
 * before judging a final line-up. The power and the members' HP are separate numbers that may
 * differ, after a loss or when a template is missing, and several tests pin down exactly such a
 * difference.
 */
#include "crowd_fixture.h"

#include <climits>
#include <set>

#include "crowd/character_inside_vfx_controller.h"
#include "engine/mesh_renderer.h"

namespace crowd_test {
namespace {

using RosterTest = CrowdFixture;

TEST_F(RosterTest, GainSpawnsTheLargestTemplatesFirstAndMergesLater) {
    Crowd c = Spawn("Crowd", MakeSkin({1, 5, 25}), {1});
    driver_.Frames(1);
    // The 25 does not fit into 7, so the gain is split into 5 + 1 + 1, and the power becomes 1 + 7
    // = 8.
    c.controller->AddCharacters(7);
    EXPECT_EQ(c.controller->RealPower(), 8);
    // Spawned 5, 1, 1 (the holder keeps creation order); the merge pass placed them at once.
    std::vector<int> created, recruited;
    for (auto* m : c.controller->holderTransform->GetGameObject().GetComponentsInChildren<CharacterInside>()) {
        created.push_back(m->HP());
        recruited.push_back(m->GetGameObject().GetComponent<CharacterInsideVFXController>()->recrutingVFX->PlayCount());
    }
    EXPECT_EQ(created, (std::vector<int>{1, 5, 1, 1}));
    // The member present from the start plays no recruiting effect; the three gained ones play it
    // once each.
    EXPECT_EQ(recruited, (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(HPs(*c.controller), (std::vector<int>{5, 1, 1, 1}));
    Settle();
    EXPECT_EQ(HPs(*c.controller), (std::vector<int>{5, 1, 1, 1}));  // placed: largest first; 3 ones do not fill a 5
}

TEST_F(RosterTest, HugeGainGrowsThePowerButCapsTheMembers) {
    Crowd c = Spawn("A", MakeSkin({1, 5, 25, 125, 625}), {1});
    // 1 + (INT_MAX - 1) is just the largest int. Even in members of 625 this gain would need over
    // three million of them, hence the cap on the count but not on the power.
    c.controller->AddCharacters(INT_MAX - 1);
    EXPECT_EQ(c.controller->RealPower(), INT_MAX);
    EXPECT_EQ(c.controller->CharactersCount(), static_cast<int>(BaseCharactersInsideController::kMaxMembers));
}

TEST_F(RosterTest, MissingSmallTemplateDropsTheRest) {
    Crowd c = Spawn("Crowd", MakeSkin({2, 4}), {2});
    driver_.Frames(1);
    engine::LogCapture log;
    // 3 is split into a 2 and a rest of 1, for which there is no template. The rest is missing
    // only as a member: the power still rises from 2 to 5, while the members hold 4.
    c.controller->AddCharacters(3);
    EXPECT_EQ(HPs(*c.controller), (std::vector<int>{2, 2}));
    EXPECT_EQ(c.controller->RealPower(), 5);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Character inside prefab with 1HP does not exist!!! - Crowd"});
}

TEST_F(RosterTest, LossRemovesMembersFromTheSmallEnd) {
    struct Case {
        const char* name;
        int hit;
        std::vector<int> remaining;
        int power;
    };
    // The crowd starts with a power of 22. A hit of 3 leaves 19: the two ones make up only 2 of
    // the loss, a five is gone as well, and the members hold 15. A hit of 15 leaves 7, yet the
    // main member of 10 stays, so members may hold less or more than the power.
    const Case cases[] = {
        {"budget keeps one five", 3, {10, 5}, 19},
        {"power below the main member's share", 15, {10}, 7},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Crowd c = Spawn("Crowd", MakeSkin({1, 5, 10}), {10, 5, 5, 1, 1});
        EXPECT_EQ(c.controller->CurrentMainCharacterHP(), 10);
        EXPECT_FALSE(c.controller->RemoveCharacters(k.hit));
        EXPECT_EQ(c.controller->RealPower(), k.power);
        EXPECT_EQ(HPs(*c.controller), k.remaining);
        // Later passes must not fill the gap between members and power again.
        Settle();
        EXPECT_EQ(HPs(*c.controller), k.remaining);
        // Removed so that the next case starts without another crowd in the world.
        world_.Destroy(*c.object);
        driver_.Frames(1);
    }
}

TEST_F(RosterTest, SevenOnesMakeTwoThrees) {
    Crowd c = Spawn("Crowd", MakeSkin({1, 3}), {1, 1, 1, 1, 1, 1, 1});
    driver_.Frames(1);
    // The pointers from before the merge show below which member was left over.
    auto first = c.controller->Roster();
    c.controller->AddCharacters(0);  // a gain of nothing still starts a merge pass
    driver_.Frames(1);
    // The place-then-merge pass waits for its placement; then both groups start at once.
    Settle();
    EXPECT_EQ(HPs(*c.controller), (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(c.controller->Roster()[2], first[6]);  // the seventh stays
    EXPECT_EQ(c.controller->RealPower(), 7);
}

TEST_F(RosterTest, CancelledPlacementStillLetsTheWaitingMergePassRun) {
    // Two gains one frame apart: the second placement stops the first, whose merge pass resumes
    // at once (a stopped task counts as ended) and merges; the second pass finds nothing usable.
    Crowd c = Spawn("Crowd", MakeSkin({1, 5, 25}), {1});
    driver_.Frames(1);
    c.controller->AddCharacters(1);
    c.controller->AddCharacters(1);
    driver_.Frames(1);
    // The power is now 1 + 1 + 1 + 2 = 5, just enough for a single member of 5.
    c.controller->AddCharacters(2);
    Settle();
    EXPECT_EQ(HPs(*c.controller), (std::vector<int>{5}));
    EXPECT_EQ(c.controller->MaxGroupHP(), c.controller->RealPower());
}

TEST_F(RosterTest, ManyConcurrentGainsNeverMergeAMemberTwice) {
    Crowd c = Spawn("Crowd", MakeSkin({1, 5, 25, 125}), {1});
    driver_.Frames(1);
    for (int frame = 0; frame < 120; ++frame) {
        // A gain on each third frame, 40 in all, keeps new passes starting while earlier ones may
        // still be running.
        if (frame % 3 == 0) c.controller->AddCharacters(engine::Rng().Range(1, 9));
        driver_.Frames(1);
    }
    Settle(2000);
    // With exact ratios merges keep the members' HP: a member merged twice would add HP.
    EXPECT_EQ(c.controller->MaxGroupHP(), c.controller->RealPower());
    auto roster = c.controller->Roster();
    // A set drops repeats, so a member listed twice would make it smaller than the roster.
    std::set<CharacterInside*> unique(roster.begin(), roster.end());
    EXPECT_EQ(unique.size(), roster.size());
}

TEST_F(RosterTest, LethalHitLeavesTheMembersToTheCharacter) {
    Crowd c = Spawn("Crowd", MakeSkin({1, 5}), {5, 1, 1});
    driver_.Frames(1);
    // 100 is more than the power of 7. The call returns true and has the owner destroyed once, but
    // removes no member itself; the crowd object is gone one frame later.
    EXPECT_TRUE(c.controller->RemoveCharacters(100));
    EXPECT_EQ(c.controller->CharactersCount(), 3);
    EXPECT_EQ(c.owner->destroyCalls, 1);
    for (auto* m : c.controller->Roster()) EXPECT_FALSE(m->IsDead());
    driver_.Frames(1);
    EXPECT_FALSE(c.Alive());
}

TEST_F(RosterTest, SkinChangeKeepsPlacesAndPlaysNothing) {
    Crowd c = Spawn("Crowd", MakeSkin({1, 5}), {5, 1});
    Settle();
    auto before = c.controller->Roster();
    // A quarter turn set by hand lets the check below tell a rotation taken over from a default
    // one.
    before[1]->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    engine::Vector3 p0 = before[0]->LocalPosition(), p1 = before[1]->LocalPosition();
    auto zombie = MakeSkin({1, 3}, SkinName::Zombie);
    c.controller->ChangeCharactersInsideSkin(zombie);
    auto after = c.controller->Roster();
    ASSERT_EQ(after.size(), 2u);
    // The 5 becomes a 3, the largest template that does not exceed it. The members now hold 4,
    // while the power stays at 6.
    EXPECT_EQ(HPs(*c.controller), (std::vector<int>{3, 1}));  // no 5 in the new skin
    EXPECT_EQ(after[0]->LocalPosition(), p0);
    EXPECT_EQ(after[1]->LocalPosition(), p1);
    EXPECT_EQ(after[1]->GetTransform().LocalRotation(), engine::Quaternion::Euler(0, 90, 0));
    for (auto* m : after) {
        auto* fx = m->GetGameObject().GetComponent<CharacterInsideVFXController>();
        EXPECT_EQ(fx->recrutingVFX->PlayCount() + fx->mergeVFX->PlayCount(), 0);
    }
    EXPECT_EQ(c.controller->RealPower(), 6);
    driver_.Frames(1);
    EXPECT_FALSE(before[0] == nullptr);  // pointers only compared, never used
    EXPECT_EQ(c.controller->CharactersCount(), 2);

    engine::LogCapture log;
    // The 3 becomes a 2. The 1 is below the smallest template, so its old member is kept and one
    // error is logged.
    c.controller->ChangeCharactersInsideSkin(MakeSkin({2, 4}));
    EXPECT_EQ(HPs(*c.controller), (std::vector<int>{2, 1}));  // the 1 has no match and stays
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Character inside prefab with 1HP does not exist!!! - Crowd"});
}

TEST_F(RosterTest, CrowdWithoutStartMembersIsReported) {
    // Set up before Spawn, because the error is logged during the spawn and not in a later frame.
    engine::LogCapture log;
    Crowd c = Spawn("Empty", MakeSkin({1, 5}), {});
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Empty has no characters inside at start!!!"});
    EXPECT_EQ(c.controller->CurrentMainCharacterHP(), 0);
    driver_.Frames(2);
    c.controller->AddCharacters(2);  // a later gain still works
    Settle();
    EXPECT_EQ(HPs(*c.controller), (std::vector<int>{1, 1}));
}

TEST_F(RosterTest, ColourAtFirstFrameAndOnRequest) {
    Crowd c = Spawn("Crowd", MakeSkin({1}), {1, 1}, {}, ColorSchemeName::Blue);
    driver_.Frames(1);
    auto* renderer = c.controller->Roster()[1]->GetGameObject().GetComponentInChildren<engine::MeshRenderer>();
    EXPECT_EQ(renderer->MaterialAt(0)->name, "BlueMat");
    // A change on request reaches the members within the call; no frame runs before the check.
    c.controller->ChangeCharactersInsideColor(ColorSchemeName::Red);
    EXPECT_EQ(renderer->MaterialAt(0)->name, "RedMat");
}

}  // namespace
}  // namespace crowd_test
