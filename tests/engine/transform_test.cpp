#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/world.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The angle between two rotations in double precision, without Angle's snap to 0 below 0.16
// degrees: from the turn between them, whose axis part stays exact for small angles.
double Degrees(Quaternion a, Quaternion b) {
    const Quaternion d = a.Inverse() * b;
    const double v = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y +
                               static_cast<double>(d.z) * d.z);
    return 2 * std::atan2(v, std::fabs(static_cast<double>(d.w))) * 180 / 3.14159265358979323846;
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

namespace {

// The world values the long way, the full step at every level, so a cached value and a shortcut
// must match bit for bit.
Vector3 ChainPoint(const Transform& t, Vector3 p) {
    Vector3 q = t.LocalRotation() * Vector3::Scale(p, t.LocalScale()) + t.LocalPosition();
    return t.Parent() ? ChainPoint(*t.Parent(), q) : q;
}
Vector3 ChainPosition(const Transform& t) {
    return t.Parent() ? ChainPoint(*t.Parent(), t.LocalPosition()) : t.LocalPosition();
}
Quaternion ChainRotation(const Transform& t) {
    return t.Parent() ? ChainRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

}  // namespace

TEST(Transform, CachedWorldValuesEqualTheRecomputedOnesAfterRandomMovesAndReparenting) {
    std::mt19937 rng(7);
    auto roll = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto any = [&rng] { return std::uniform_real_distribution<float>(-3, 3)(rng); };
    auto Signed = [&rng](float v) { return std::uniform_int_distribution<int>(0, 1)(rng) ? -v : v; };
    World world;
    FixedStepDriver drive(world, 1.0f / 60.0f);
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 16; ++i) objects.emplace_back(&world.CreateObject("o" + std::to_string(i)));
    // An unchanged turn stamp promises an unchanged world rotation.
    struct Seen {
        uint64_t stamp = 0;
        Quaternion rotation{};
    };
    std::vector<Seen> seen(objects.size());
    auto pick = [&]() -> Transform* {
        GameObject* o = objects[static_cast<size_t>(roll(static_cast<int>(objects.size())))].Get();
        return o ? &o->GetTransform() : nullptr;
    };
    for (int step = 0; step < 4000; ++step) {
        Transform* t = pick();
        if (!t) continue;
        const Quaternion q = Quaternion::Euler(any() * 60, any() * 60, any() * 60);
        switch (roll(10)) {
            case 0:
                t->SetLocalPosition({any(), any(), any()});
                break;
            case 1:
                t->SetLocalRotation(q);
                break;
            case 2:
                t->SetLocalScale({1 + any() / 4, 1 + any() / 4, 1 + any() / 4});
                break;
            case 3:
                t->SetPosition({any(), any(), any()});
                break;
            case 4:
                t->SetRotation(q);
                break;
            case 5:
                t->SetParent(roll(4) == 0 ? nullptr : pick(), roll(2) == 0);
                break;
            case 6:
                if (roll(40) == 0) {  // a subtree goes at the end of the frame; new objects come
                    world.Destroy(t->GetGameObject());
                    drive.Frames(1);
                    objects.emplace_back(&world.CreateObject("new", pick()));
                }
                break;
            case 7:  // straight levels, as a crowd's holder and root are, signed zeros in reach
                t->SetLocalRotation(Quaternion::Identity());
                t->SetLocalScale(roll(4) ? Vector3::One() : Vector3{1, 1 + any() / 4, 1});
                t->SetLocalPosition({Signed(0.0f), Signed(roll(2) ? any() : 0.0f), Signed(0.0f)});
                break;
            case 8:  // a rotation of signed zeros, identity but for its bits
                t->SetLocalRotation({Signed(0.0f), Signed(0.0f), Signed(0.0f), 1});
                break;
            default:
                break;  // reads only
        }
        for (int r = 0; r < 3; ++r)  // reads fill the caches at random places
            if (Transform* read = pick()) roll(2) ? (void)read->Position() : (void)read->Rotation();
        seen.resize(objects.size());
        for (size_t i = 0; i < objects.size(); ++i) {
            GameObject* o = objects[i].Get();
            if (!o) continue;
            const Transform& tr = o->GetTransform();
            const Vector3 p = tr.Position(), pe = ChainPosition(tr);
            const Quaternion r = tr.Rotation(), re = ChainRotation(tr);
            ASSERT_EQ(std::memcmp(&p, &pe, sizeof p), 0) << "step " << step;
            ASSERT_EQ(std::memcmp(&r, &re, sizeof r), 0) << "step " << step;
            // A point with signed zeros in it, through the whole chain.
            const Vector3 local{Signed(0.0f), Signed(roll(2) ? any() : 0.0f), Signed(any())};
            const Vector3 tp = tr.TransformPoint(local), tpe = ChainPoint(tr, local);
            ASSERT_EQ(std::memcmp(&tp, &tpe, sizeof tp), 0) << "step " << step;
            if (seen[i].stamp == tr.TurnStamp()) {
                ASSERT_EQ(std::memcmp(&seen[i].rotation, &r, sizeof r), 0) << "step " << step;
            }
            seen[i] = {tr.TurnStamp(), r};
        }
    }
}

// The inverse one level at a time from the root down, as a call per level would do it.
static Vector3 ChainInverse(const Transform& t, Vector3 world) {
    Vector3 p = t.Parent() ? ChainInverse(*t.Parent(), world) : world;
    p = t.LocalRotation().Inverse() * (p - t.LocalPosition());
    const Vector3 s = t.LocalScale();
    return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

// Chains from 1 to 40 deep (past the 16 the loop keeps at hand), a zero scale among them.
TEST(Transform, InverseTransformPointEqualsTheInverseLevelByLevel) {
    std::mt19937 rng(5);
    auto any = [&rng] { return std::uniform_real_distribution<float>(-3, 3)(rng); };
    World world;
    Transform* t = nullptr;
    for (int depth = 1; depth <= 40; ++depth) {
        t = &world.CreateObject("level" + std::to_string(depth), t).GetTransform();
        t->SetLocalPosition({any(), any(), any()});
        t->SetLocalRotation(Quaternion::Euler(any() * 60, any() * 60, any() * 60));
        t->SetLocalScale({depth == 7 ? 0.0f : 1 + any() / 4, 1 + any() / 4, 1 + any() / 4});
        for (int i = 0; i < 20; ++i) {
            const Vector3 w{any() * 10, any() * 10, any() * 10};
            const Vector3 got = t->InverseTransformPoint(w), want = ChainInverse(*t, w);
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "depth " << depth;
        }
    }
}

namespace {

struct Turn {
    Quaternion from, to;
    float step;  // degrees
};

// Case i of a random table: near, far and opposite-sign pairs (small turns, large turns and the
// flipped hemisphere), with steps short of and past the whole turn.
Turn RandomTurn(std::mt19937& rng, int i) {
    std::uniform_real_distribution<float> deg(-180, 180);
    const Quaternion a = Quaternion::Euler(deg(rng), deg(rng), deg(rng));
    const float spread = i % 3 == 0 ? 0.05f : i % 3 == 1 ? 1.0f : 0.3f;
    Quaternion b = a * Quaternion::Euler(deg(rng) * spread, deg(rng) * spread, deg(rng) * spread);
    if (i % 2) b = {-b.x, -b.y, -b.z, -b.w};
    const float step = i % 5 == 0 ? 720.0f : std::fabs(deg(rng)) / 10;
    return {a, b, step};
}

}  // namespace

// RotateTowards shares the arc cosine of Angle and Slerp; it must give their bits exactly.
TEST(Quaternion, RotateTowardsIsAngleThenSlerpBitForBit) {
    std::mt19937 rng(11);
    for (int i = 0; i < 20000; ++i) {
        const auto [a, b, step] = RandomTurn(rng, i);
        const float angle = Quaternion::Angle(a, b);
        const Quaternion want = angle == 0.0f ? b : Quaternion::Slerp(a, b, std::min(1.0f, step / angle));
        const Quaternion got = Quaternion::RotateTowards(a, b, step);
        ASSERT_TRUE(std::memcmp(&want, &got, sizeof got) == 0) << i;
    }
}

// TurnTowards takes the arc RotateTowards takes, rounded differently: the same rotation within a
// hundredth of a degree, the step exactly as long (or to itself within the step), and no turn at
// all for a step of 0 or NaN.
TEST(Quaternion, TurnTowardsTurnsAsRotateTowardsDoes) {
    std::mt19937 rng(13);
    for (int i = 0; i < 20000; ++i) {
        const auto [a, b, step] = RandomTurn(rng, i);
        const Quaternion want = Quaternion::RotateTowards(a, b, step);
        const Quaternion::TurnStep turn = Quaternion::TurnStep::Of(step);
        const Quaternion got = Quaternion::TurnTowards(a, b, turn);
        ASSERT_LT(Degrees(want, got), 0.01) << i;
        ASSERT_NEAR(Quaternion::Dot(got, got), 1.0f, 1e-5f) << i;
        if (std::fabs(Quaternion::Dot(a, b)) >= turn.cosHalf) {
            ASSERT_EQ(std::memcmp(&got, &b, sizeof b), 0) << i;
        } else {
            ASSERT_NEAR(Degrees(a, got), step, 0.01) << i;
        }
    }
    const Quaternion from = Quaternion::Euler(0, 10, 0), to = Quaternion::Euler(0, 100, 0);
    for (float none : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const Quaternion got = Quaternion::TurnTowards(from, to, Quaternion::TurnStep::Of(none));
        EXPECT_LT(Degrees(from, got), 0.01) << none;
    }
}
