/*
 * Checks trigger contacts between sphere colliders by running fixed steps and comparing the
 * callbacks that come out with an exact expected order. The fixture's Sphere makes an object with
 * a collider and a TriggerLog, a driven frame runs the trigger phase, and Take hands over what was
 * logged since the last call. The larger tests compute the expected pairs by comparing every
 * sphere with every other, so neither the cell size nor the search method may change the result.
 * The last test compares a collider's kept world sphere with one worked out anew from its
 * transform.
 */
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/world.h"

namespace engine {
namespace {

// Writes every trigger callback of its object to a shared log as "object enter|exit other".
class TriggerLog : public Behaviour {
public:
    // The log is borrowed, not owned. Sharing one between all objects is what makes the order of
    // callbacks across objects visible.
    explicit TriggerLog(std::vector<std::string>* log) : log_(log) {}
    // Optional hook, run after the entry is logged, through which a test changes the world in the
    // middle of dispatch.
    std::function<void(Collider&)> onEnter;

protected:
    void OnTriggerEnter(Collider& other) override {
        log_->push_back(GetGameObject().Name() + " enter " + other.GetGameObject().Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        log_->push_back(GetGameObject().Name() + " exit " + other.GetGameObject().Name());
    }

private:
    std::vector<std::string>* log_;
};

using Log = std::vector<std::string>;

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    // The driver and the physics reference below both refer to the world, so the world has to be
    // declared first.
    FixedStepDriver drive{world};
    Physics& physics = world.GetPhysics();
    Log log;

    // The order of calls to this sets the registration order, and with it the expected callback
    // order. The position is local, so under a parent it is relative to that parent.
    Collider& Sphere(const std::string& name, Vector3 at, float radius = 0.5f, int layer = 0,
                     Transform* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        o.SetLayer(layer);
        o.GetTransform().SetLocalPosition(at);
        auto& c = o.AddComponent<Collider>();
        c.SetRadius(radius);
        o.AddComponent<TriggerLog>(&log);
        return c;
    }
    // Empties the log as it returns it, so each check sees only the callbacks since the previous
    // one.
    Log Take() { return std::exchange(log, {}); }
};

TEST_F(PhysicsTest, EnterAndExitGoToBothSidesInRegistrationOrder) {
    // Registered a, c, b: the pairs are (a,b) and (c,b), so a hears first, then c.
    Collider& a = Sphere("a", {0, 0, 0});
    Sphere("c", {1.6f, 0, 0});
    // With radii of 0.5 two spheres touch below a distance of 1. Here b is 0.8 from both others,
    // while a and c are 1.6 apart and stay out of touch.
    Collider& b = Sphere("b", {0.8f, 0, 0});
    EXPECT_TRUE(log.empty());  // nothing before the trigger phase
    drive.Frames(1);
    EXPECT_EQ(Take(), (Log{"a enter b", "b enter a", "c enter b", "b enter c"}));
    EXPECT_EQ(physics.TouchingPairCount(), 2u);
    drive.Frames(3);
    EXPECT_TRUE(Take().empty());  // staying in touch says nothing

    b.GetTransform().SetLocalPosition({0.8f, 5, 0});
    a.GetTransform().SetLocalPosition({0.8f, 5.9f, 0});  // a follows b: (a,b) stays, (c,b) ends
    drive.Frames(1);
    EXPECT_EQ(Take(), (Log{"c exit b", "b exit c"}));
    // Now b is 0.9 from c and more than 5 from a, so one pair ends and another begins in the same
    // step.
    b.GetTransform().SetLocalPosition({1.6f, 0.9f, 0});  // exits of a step go out before its enters
    drive.Frames(1);
    EXPECT_EQ(Take(), (Log{"a exit b", "b exit a", "c enter b", "b enter c"}));
}

// An exit callback is for spheres that move apart. A collider that is switched off or destroyed
// drops its pairs without telling either side, and when it comes back the contact counts as new
// and is announced again.
TEST_F(PhysicsTest, LeavingByDisableDeactivateOrDestroyIsSilent) {
    struct Case {
        const char* name;
        std::function<void(Collider&)> leave;
        std::function<void(Collider&)> comeBack;  // null: gone for good
    };
    // Each case takes the same collider out by another route, directly or through its parent, and
    // all must leave the same state behind.
    const std::vector<Case> cases = {
        {"disable", [](Collider& c) { c.SetEnabled(false); }, [](Collider& c) { c.SetEnabled(true); }},
        {"deactivate", [](Collider& c) { c.GetGameObject().SetActive(false); },
         [](Collider& c) { c.GetGameObject().SetActive(true); }},
        {"deactivate parent",
         [](Collider& c) { c.GetTransform().Parent()->GetGameObject().SetActive(false); },
         [](Collider& c) { c.GetTransform().Parent()->GetGameObject().SetActive(true); }},
        {"destroy", [this](Collider& c) { world.Destroy(c.GetGameObject()); }, nullptr},
        {"destroy parent", [this](Collider& c) { world.Destroy(c.GetTransform().Parent()->GetGameObject()); },
         nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject& holder = world.CreateObject("holder");
        Collider& stay = Sphere("stay", {0, 0, 0});
        Collider& go = Sphere("go", {0.5f, 0, 0}, 0.5f, 0, &holder.GetTransform());
        drive.Frames(1);
        EXPECT_EQ(Take(), (Log{"stay enter go", "go enter stay"}));
        k.leave(go);
        drive.Frames(2);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(physics.TouchingPairCount(), 0u);
        Collider* found[4];
        // The query reaches 0.6 from its centre and "stay" is 0.5 away, so it is found. "go" sits
        // right at the centre and would make the count 2 if it still took part.
        EXPECT_EQ(physics.OverlapSphere({0.5f, 0, 0}, 0.1f, found, 4), 1);
        if (k.comeBack) {
            k.comeBack(go);
            drive.Frames(1);
            EXPECT_EQ(Take(), (Log{"stay enter go", "go enter stay"}));  // back later: sorts after
            // The holder takes "go" with it. In the cases without a way back the collider is
            // already gone.
            world.Destroy(holder);
        }
        world.Destroy(stay.GetGameObject());
        drive.Frames(1);
        EXPECT_TRUE(Take().empty());
        // No collider may be left over, or the next case would log contacts with it.
        EXPECT_EQ(physics.ColliderCount(), 0u);
    }
}

TEST_F(PhysicsTest, CalloutsThatDisableOrDestroyStopFurtherCallbacksThisStep) {
    struct Case {
        const char* name;
        std::function<void(World&, Collider&)> act;
    };
    const Case cases[] = {
        {"disable", [](World&, Collider& c) { c.SetEnabled(false); }},
        {"destroy", [](World& w, Collider& c) { w.Destroy(c.GetGameObject()); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Collider& a = Sphere("a", {0, 0, 0});
        Collider& b = Sphere("b", {0.8f, 0, 0});
        Collider& c = Sphere("c", {1.6f, 0, 0});
        // a hears of b first and takes c out: neither b nor c hear of each other, and b's own
        // "b enter a" still comes since only c left.
        a.GetGameObject().GetComponent<TriggerLog>()->onEnter = [&](Collider&) { k.act(world, c); };
        // The id is kept because the destroy case may leave the reference to c dangling; looking
        // up the id tells whether the object still exists.
        const ObjectId cId = c.GetGameObject().Id();
        drive.Frames(1);
        EXPECT_EQ(Take(), (Log{"a enter b", "b enter a"}));
        // Only (a,b) remains. The pair (c,b) was found in the same step but must not count once c
        // has left.
        EXPECT_EQ(physics.TouchingPairCount(), 1u);
        world.Destroy(a.GetGameObject());
        world.Destroy(b.GetGameObject());
        if (GameObject* left = world.Find(cId)) world.Destroy(*left);
        drive.Frames(1);
        // Throws away whatever the cleanup logged, so the next case starts with an empty log.
        Take();
    }
}

// The pairs of a step are settled before its callbacks go out, so a sphere created by a callback
// is first heard of one step later.
TEST_F(PhysicsTest, CollidersMadeDuringDispatchJoinNextStep) {
    Collider& a = Sphere("a", {0, 0, 0});
    Sphere("b", {0.5f, 0, 0});
    bool made = false;
    a.GetGameObject().GetComponent<TriggerLog>()->onEnter = [&](Collider&) {
        // The flag is needed because the contact between a and "new" calls this hook again, which
        // would otherwise add another sphere.
        if (!made) Sphere("new", {-0.5f, 0, 0});
        made = true;
    };
    drive.Frames(1);
    EXPECT_EQ(Take(), (Log{"a enter b", "b enter a"}));
    drive.Frames(1);
    // "new" and b are exactly 1 apart, the sum of their radii. Spheres that just meet do not
    // touch, so no callback names that pair.
    EXPECT_EQ(Take(), (Log{"a enter new", "new enter a"}));
}

TEST_F(PhysicsTest, LayerMatrixAndOverlapQueries) {
    physics.SetLayerCollision(1, 2, false);
    // Set as (1,2) and read as (2,1): the matrix is symmetric. Layers outside 0 to 31 collide with
    // nothing.
    EXPECT_FALSE(physics.LayersCollide(2, 1));
    EXPECT_TRUE(physics.LayersCollide(1, 1));
    EXPECT_FALSE(physics.LayersCollide(-1, 0));
    EXPECT_FALSE(physics.LayersCollide(0, 32));
    physics.SetLayerCollision(40, 0, false);  // ignored

    GameObject& big = world.CreateObject("big");
    big.GetTransform().SetLocalScale({1, -3, 1});  // world radius uses the largest |axis|
    Collider& l1 = Sphere("l1", {0, 0, 0}, 0.5f, 1);
    Collider& l2 = Sphere("l2", {0.4f, 0, 0}, 0.5f, 2);
    Collider& l1b = Sphere("l1b", {0, 0, 0.4f}, 0.5f, 1);
    Collider& scaled = Sphere("scaled", {1.8f, 0, 0}, 0.5f, 0, &big.GetTransform());
    Sphere("far", {50, 0, 0}, 0.5f, 0);
    // Lies right on l1, yet must show up neither in the callbacks nor in the queries, even with
    // all layers asked for, since layer 33 has no bit in the mask.
    Sphere("bad layer", {0, 0, 0}, 0.5f, 33);
    EXPECT_FLOAT_EQ(scaled.WorldRadius(), 1.5f);
    drive.Frames(1);
    // l1-l2 and l2-l1b are masked off; scaled (radius 1.5 at 1.8) meets l1, l2 and l1b.
    EXPECT_EQ(Take(), (Log{"l1 enter l1b", "l1b enter l1", "l1 enter scaled", "scaled enter l1",
                           "l2 enter scaled", "scaled enter l2", "l1b enter scaled", "scaled enter l1b"}));

    struct Query {
        Vector3 at;
        float radius;
        uint32_t mask;
        int max;
        std::vector<Collider*> expect;
    };
    // A query of radius 0.1 finds a sphere of radius 0.5 within 0.6 of its centre. From the origin
    // that takes in l1, l2 and l1b, but not "scaled", which is 1.8 away and reaches 1.5. From x =
    // 0.35 "scaled" is 1.45 away and is found.
    const Query queries[] = {
        {{0, 0, 0}, 0.1f, kAllLayers, 8, {&l1, &l2, &l1b}},
        {{0, 0, 0}, 0.1f, kAllLayers, 2, {&l1, &l2}},  // buffer limit keeps the first ones
        {{0, 0, 0}, 0.1f, LayerBit(1), 8, {&l1, &l1b}},
        {{0.35f, 0, 0}, 0.1f, LayerBit(2) | LayerBit(0), 8, {&l2, &scaled}},
        {{10, 0, 0}, 1, kAllLayers, 8, {}},
        {{0, 0, 0}, 0.1f, kAllLayers, 0, {}},
    };
    for (const Query& q : queries) {
        Collider* out[8] = {};
        int n = physics.OverlapSphere(q.at, q.radius, out, q.max, q.mask);
        EXPECT_EQ(std::vector<Collider*>(out, out + n), q.expect);
    }
    // Without a buffer the answer is 0, although several spheres lie within reach and the limit is
    // 4.
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1, nullptr, 4), 0);
}

TEST_F(PhysicsTest, GridFindsExactlyThePairsABruteForceFinds) {
    // Spread, clustered and oversized spheres, under several cell sizes; with a few "crowds" among
    // "pickups" that never touch each other, the pairs come from the per-layer pass instead.
    struct Case {
        // The cell size may change only the cost, never the pairs. The cases therefore include
        // cells far smaller and far larger than the spheres, and even a negative size.
        float cell;
        float spread;
        float maxRadius;
        // Puts every twentieth sphere on layer 0 and the rest on layer 1, which then does not meet
        // itself: 10 crowds among 190 pickups.
        bool fewMeet = false;
    };
    const Case cases[] = {{4, 30, 1},     {0.25f, 10, 2},   {100, 20, 1},     {1, 2000, 300},
                          {-1, 15, 0.8f}, {4, 30, 3, true}, {1, 10, 2, true}, {1, 2000, 300, true}};
    uint32_t seed = 12345;
    auto next = [&seed] {
        // A fixed seed and wrapping unsigned arithmetic repeat the same sequence on every run. The
        // upper 24 bits fit a float exactly, so the result is at least 0 and below 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cell);
        physics.SetCellSize(k.cell);
        std::vector<Collider*> all;
        for (int i = 0; i < 200; ++i)
            all.push_back(&Sphere("s" + std::to_string(i),
                                  {(next() - 0.5f) * k.spread, next() * 2, (next() - 0.5f) * k.spread},
                                  0.05f + next() * k.maxRadius, k.fewMeet ? (i % 20 == 0 ? 0 : 1) : i % 3));
        physics.SetLayerCollision(0, 2, false);
        // Set anew for each case, because the matrix outlives the spheres and a "few meet" case
        // would otherwise leave layer 1 switched off for itself.
        physics.SetLayerCollision(1, 1, !k.fewMeet);
        drive.Frames(1);
        size_t brute = 0;
        Log expected;  // in registration order, the lower one's side first
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                float r = all[i]->WorldRadius() + all[j]->WorldRadius();
                bool layers =
                    physics.LayersCollide(all[i]->GetGameObject().Layer(), all[j]->GetGameObject().Layer());
                // Compares squares to avoid a root, and skips a pair whose distance equals the sum
                // of the radii.
                if (!layers || (all[i]->WorldCenter() - all[j]->WorldCenter()).SqrMagnitude() >= r * r)
                    continue;
                ++brute;
                const std::string a = all[i]->GetGameObject().Name(), b = all[j]->GetGameObject().Name();
                expected.push_back(a + " enter " + b);
                expected.push_back(b + " enter " + a);
            }
        // Guards against a layout in which nothing touches, where the comparisons below would pass
        // without testing anything.
        EXPECT_GT(brute, 0u);
        EXPECT_EQ(physics.TouchingPairCount(), brute);
        EXPECT_EQ(Take(), expected);
        for (Collider* c : all) world.Destroy(c->GetGameObject());
        drive.Frames(1);
        EXPECT_TRUE(Take().empty());
    }
}

TEST_F(PhysicsTest, PerLayerPassFindsThePairsABruteForceFindsAcrossInterleavedLayers) {
    // Few bodies on several layers registered in mixed order, some meeting their own layer, some
    // only others, some on layers that meet nothing: the pairs (across layers, the side of the
    // larger layer first or not) come out in registration order as a full scan finds them.
    uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const int layers[] = {3, 5, 7, 12, 30};
    // After these calls 3 meets 3, 5 and 12; 5 meets 3, 7 and 12; 7 meets 5, 7 and 12; 12 meets 3,
    // 5 and 7; and 30 meets none of the five.
    physics.SetLayerCollision(3, 3, true);
    physics.SetLayerCollision(5, 5, false);
    physics.SetLayerCollision(7, 7, true);
    physics.SetLayerCollision(3, 7, false);
    physics.SetLayerCollision(12, 12, false);
    for (int layer : layers) physics.SetLayerCollision(30, layer, false);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        std::vector<Collider*> all;
        // Layer 5 is also one of the five equal picks in the second draw, so it gets about 68
        // percent of the spheres: 0.6 plus a fifth of 0.4.
        for (int i = 0; i < 60; ++i) {
            // Layer 5 the crowd of "pickups", the others a handful each.
            const int layer = next() < 0.6f ? 5 : layers[static_cast<int>(next() * 5) % 5];
            all.push_back(&Sphere("s" + std::to_string(i),
                                  {(next() - 0.5f) * 12, next(), (next() - 0.5f) * 12}, 0.1f + next() * 1.5f,
                                  layer));
        }
        drive.Frames(1);
        Log expected;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                float r = all[i]->WorldRadius() + all[j]->WorldRadius();
                if (!physics.LayersCollide(all[i]->GetGameObject().Layer(),
                                           all[j]->GetGameObject().Layer()) ||
                    (all[i]->WorldCenter() - all[j]->WorldCenter()).SqrMagnitude() >= r * r)
                    continue;
                const std::string a = all[i]->GetGameObject().Name(), b = all[j]->GetGameObject().Name();
                expected.push_back(a + " enter " + b);
                expected.push_back(b + " enter " + a);
            }
        EXPECT_FALSE(expected.empty());
        // Each touching pair logs two entries, one for each side.
        EXPECT_EQ(physics.TouchingPairCount() * 2, expected.size());
        EXPECT_EQ(Take(), expected);
        for (Collider* c : all) world.Destroy(c->GetGameObject());
        drive.Frames(1);
        EXPECT_TRUE(Take().empty());
    }
}

TEST_F(PhysicsTest, SameObjectCollidersAndNonFiniteOnesNeverTouch) {
    Collider& a = Sphere("a", {0, 0, 0});
    // A second collider on the same object overlaps the first one, yet an object must never
    // trigger itself.
    a.GetGameObject().AddComponent<Collider>();
    Collider& nan = Sphere("nan", {0, 0, 0});
    // Every ordered comparison with NaN is false, so a check that only skips pairs "at or beyond"
    // the sum of the radii would take this sphere as touching everything.
    nan.SetRadius(std::nanf(""));
    drive.Frames(1);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics.TouchingPairCount(), 0u);
}

TEST_F(PhysicsTest, KeptWorldSphereMatchesAFreshOneAfterRandomChanges) {
    // A forest of colliders read after every change of a transform, a parent or a sphere: what the
    // collider keeps must be bit for bit what the transforms give now.
    uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Gives an index from 0 to n - 1, with the upper end clamped against rounding. n must not be
    // 0, since n - 1 would wrap around.
    auto pick = [&next](size_t n) {
        return std::min(n - 1, static_cast<size_t>(next() * static_cast<float>(n)));
    };
    auto vec = [&next](float span) {
        return Vector3{(next() - 0.5f) * span, (next() - 0.5f) * span, (next() - 0.5f) * span};
    };
    std::vector<Collider*> all;
    for (int i = 0; i < 16; ++i) {
        // A parent is picked only among earlier spheres, so the forest starts without cycles. The
        // first sphere has none to pick from and is always a root.
        Transform* parent = i > 0 && next() < 0.6f ? &all[pick(all.size())]->GetTransform() : nullptr;
        all.push_back(&Sphere("s" + std::to_string(i), vec(10), 0.2f + next(), 0, parent));
    }
    auto expectFresh = [&](int step) {
        // Looks at every collider, not just the changed one, because moving a parent also moves
        // the spheres of its children.
        for (Collider* c : all) {
            SCOPED_TRACE(step);
            const Transform& t = c->GetTransform();
            const Vector3 s = t.LossyScale();
            const float radius = c->Radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            const Vector3 centre = t.TransformPoint(c->Center());
            EXPECT_EQ(c->WorldRadius(), radius);
            EXPECT_EQ(c->WorldCenter().x, centre.x);
            EXPECT_EQ(c->WorldCenter().y, centre.y);
            EXPECT_EQ(c->WorldCenter().z, centre.z);
        }
    };
    expectFresh(-1);
    for (int step = 0; step < 600; ++step) {
        Collider& c = *all[pick(all.size())];
        Transform& t = c.GetTransform();
        // Picks 0 to 8: eight kinds of change, and 8 falls to the default, which runs a frame.
        switch (pick(9)) {
            case 0:
                t.SetLocalPosition(vec(8));
                break;
            case 1:
                t.SetPosition(vec(8));
                break;
            case 2:
                t.SetLocalRotation(Quaternion::Euler(vec(360)));
                break;
            case 3:
                t.SetRotation(Quaternion::Euler(vec(360)));
                break;
            case 4:  // negative and tiny axes too
                t.SetLocalScale(vec(4));
                break;
            case 5:
                // The pick can be the transform itself or one of its own descendants. Whatever the
                // call makes of that, the kept spheres must still match.
                t.SetParent(next() < 0.2f ? nullptr : &all[pick(all.size())]->GetTransform(), next() < 0.5f);
                break;
            case 6:
                c.SetCenter(vec(2));
                break;
            case 7:
                c.SetRadius(next() * 2);
                break;
            default:
                drive.Frames(1);
                break;  // the trigger phase reads them too
        }
        expectFresh(step);
    }
}

}  // namespace
}  // namespace engine
