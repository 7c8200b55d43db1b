/*
 * Checks the circle around a crowd: the table that turns power into a radius, the timed change
 * after a gain or a loss, the contact that starts and ends a fight, and the drawn ring. Power
 * changes go in through the controller, and the results are read back from the circle or the
 * controller. Most steps run frames through driver_ between the change and the check, because
 * growth, contacts and the ring's colour are worked out as frames pass.
 */
#include "crowd_fixture.h"
#include "engine/mesh_renderer.h"

namespace crowd_test {
namespace {

using GroupCircleTest = CrowdFixture;

TEST_F(GroupCircleTest, RadiusTable) {
    GroupCircleSettings s;
    s.powerAndRadiuses = {{0, 2}, {100, 4}};
    // Between two entries the radius is interpolated: power 50 is halfway from 0 to 100, so 2 +
    // 0.5 * (4 - 2) = 3. Outside the table the nearest end holds: 2 for -5, 4 for 150.
    const std::pair<int, float> rows[] = {{50, 3}, {150, 4}, {-5, 2}, {0, 2}, {100, 4}};
    for (auto [power, radius] : rows) EXPECT_FLOAT_EQ(s.GetCurrentRadiusByPower(power), radius) << power;
    s.powerAndRadiuses = {{10, 7}};
    EXPECT_FLOAT_EQ(s.GetCurrentRadiusByPower(1000), 7);
    s.powerAndRadiuses = {{10, 1}, {10, 3}, {20, 5}};  // equal powers: t = 0
    EXPECT_FLOAT_EQ(s.GetCurrentRadiusByPower(10), 1);
}

TEST_F(GroupCircleTest, GrowsAtItsSpeedAfterAGain) {
    Crowd c = Spawn("Crowd", MakeSkin({1, 5, 25}), {25, 25});  // power 50: radius 3
    driver_.Frames(1);
    EXPECT_FLOAT_EQ(c.circle->CurrentRadius(), 3);
    EXPECT_FLOAT_EQ(c.circle->rootTransform->LocalScale().x, 3);
    c.controller->AddCharacters(50);  // radius 4, reached at 1 unit per second
    driver_.Seconds(0.5);
    EXPECT_NEAR(c.circle->CurrentRadius(), 3.5f, 0.02f);
    c.controller->RemoveCharacters(10);  // power 90, target 3.8: restarts from where it is
    driver_.Seconds(0.1);
    EXPECT_NEAR(c.circle->CurrentRadius(), 3.6f, 0.05f);  // whole frames
    // With the 0.1 s before, 0.4 s have passed since the loss, more than the 0.3 needed from 3.5
    // to 3.8, so the exact target is expected.
    driver_.Seconds(0.3);
    EXPECT_FLOAT_EQ(c.circle->CurrentRadius(), 3.8f);
    // The multiplier shows at once, with no frame in between.
    c.circle->SetRadiusMultiplier(1.5f);
    EXPECT_FLOAT_EQ(c.circle->CurrentRadius(), 3.8f * 1.5f);
    EXPECT_FLOAT_EQ(c.circle->GroupRadius(), 3.8f * 1.5f);
    driver_.Seconds(0.5);
    EXPECT_FLOAT_EQ(c.circle->CurrentRadius(), 3.8f * 1.5f) << "the finished growth does not pull it back";
}

TEST_F(GroupCircleTest, TouchingCirclesStartAndEndTheFight) {
    auto skin = MakeSkin({1, 5});
    Crowd a = Spawn("A", skin, {5}, {0, 0, 0});
    Crowd b = Spawn("B", skin, {5}, {20, 0, 0});
    driver_.Frames(2);
    EXPECT_FALSE(a.controller->IsFighting());
    // Centres 3 apart are nearer than 2.1 + 2.1 = 4.2, so the circles overlap.
    b.object->GetTransform().SetPosition({3, 0, 0});  // radii 2.1 each
    driver_.Frames(1);
    EXPECT_TRUE(a.controller->IsFighting());
    EXPECT_TRUE(b.controller->IsFighting());
    b.object->GetTransform().SetPosition({30, 0, 0});
    driver_.Frames(1);
    EXPECT_FALSE(a.controller->IsFighting());
    EXPECT_FALSE(b.controller->IsFighting());
}

TEST_F(GroupCircleTest, DeadCrowdsCircleReportsNothing) {
    auto skin = MakeSkin({1, 5});
    Crowd a = Spawn("A", skin, {5}, {0, 0, 0});
    Crowd b = Spawn("B", skin, {5}, {50, 0, 0});
    driver_.Frames(1);
    engine::Collider* otherCollider = b.circle->sphereCollider;
    a.controller->Health().Destroy();
    // Called by hand, since circles 50 apart would not touch; only the reaction to a dead crowd is
    // under test.
    a.circle->OnTriggerEnter(*otherCollider);
    EXPECT_FALSE(a.controller->IsFighting());
    EXPECT_TRUE(a.controller->Opponents().empty());
    a.circle->OnTriggerExit(*otherCollider);
    EXPECT_TRUE(a.controller->Opponents().empty());
}

}  // namespace
}  // namespace crowd_test

namespace crowd_test {

// The drawn ring is the circle's diameter and wears the crowd's colour, following a change.
TEST_F(CrowdFixture, DrawnRingMatchesTheCircleAndTheCrowdColour) {
    Crowd c = Spawn("A", MakeSkin({1, 5}), {1, 1, 1});
    driver_.Frames(1);
    auto* renderer = c.circle->GetGameObject().GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const float radius = c.circle->sphereCollider->Radius();
    EXPECT_NEAR(renderer->GetTransform().LossyScale().x, 2 * radius, 1e-4f);
    ASSERT_NE(renderer->MaterialAt(0), nullptr);
    EXPECT_EQ(renderer->MaterialAt(0)->name, "RedMat");

    // Only the owner's field changes and nothing tells the circle, so one frame must be enough for
    // it to notice.
    c.owner->colorName = ColorSchemeName::Blue;
    driver_.Frames(1);
    EXPECT_EQ(renderer->MaterialAt(0)->name, "BlueMat");
}

}  // namespace crowd_test
