#include <gtest/gtest.h>

#include "engine/world.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, WorldAndLocalFollowTheParentChain) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));  // +z turns to +x
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 1});

    ExpectNear(child.GetTransform().Position(), {12, 0, 0});
    ExpectNear(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});

    child.GetTransform().SetPosition({10, 4, 0});
    ExpectNear(child.GetTransform().LocalPosition(), {0, 2, 0});
    ExpectNear(child.GetTransform().Rotation() * Vector3::Forward(), {1, 0, 0});
}

TEST(Transform, ReparentKeepsWorldPlacementOrLocalValues) {
    World world;
    GameObject& a = world.CreateObject("a");
    a.GetTransform().SetPosition({5, 0, 5});
    GameObject& b = world.CreateObject("b");
    b.GetTransform().SetPosition({1, 1, 1});

    b.GetTransform().SetParent(&a.GetTransform(), true);
    ExpectNear(b.GetTransform().Position(), {1, 1, 1});
    ExpectNear(b.GetTransform().LocalPosition(), {-4, 1, -4});

    b.GetTransform().SetParent(nullptr, false);
    ExpectNear(b.GetTransform().Position(), {-4, 1, -4});
    EXPECT_EQ(world.Roots().size(), 2u);
}

TEST(Transform, ChildrenKeepTheirOrderAndCyclesAreRefused) {
    World world;
    GameObject& root = world.CreateObject("root");
    GameObject& c0 = world.CreateObject("c0", &root.GetTransform());
    GameObject& c1 = world.CreateObject("c1", &root.GetTransform());
    ASSERT_EQ(root.GetTransform().ChildCount(), 2u);
    EXPECT_EQ(root.GetTransform().GetChild(0), &c0.GetTransform());
    EXPECT_EQ(root.GetTransform().GetChild(1), &c1.GetTransform());
    EXPECT_EQ(root.GetTransform().GetChild(7), nullptr);

    root.GetTransform().SetParent(&c0.GetTransform());  // would make a cycle
    EXPECT_EQ(root.GetTransform().Parent(), nullptr);
}

TEST(Quaternion, LookRotationAndRotateTowards) {
    Quaternion q = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(q * Vector3::Forward(), {1, 0, 0});
    Quaternion half = Quaternion::RotateTowards(Quaternion::Identity(), q, 45);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), half), 45, 1e-2);
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::Identity(), q, 600), q);
}
