/*
 * Checks that the world hash is repeatable and reacts to one change at a time. HashOf builds the
 * same small scene from nothing on each call, lets a callback alter it and returns the hash, so
 * the tests share no state and compare plain numbers. A null callback gives the baseline. One test
 * wants a different hash for each listed change, the other an equal hash once the added objects
 * are marked as scenery.
 */
#include "engine/state_hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/game_object.h"
#include "engine/world.h"

namespace {

// Two crowds of one member each; `change` alters the second world only.
uint64_t HashOf(const std::function<void(engine::World&, engine::GameObject&)>& change) {
    engine::World world;
    world.RegisterScene("Arena", [](engine::World&) {});
    world.LoadSceneImmediate("Arena");
    engine::GameObject& a = world.CreateObject("Crowd");
    engine::GameObject& member = world.CreateObject("Member", &a.GetTransform());
    member.GetTransform().SetLocalPosition({1.5f, 0, -2.25f});
    world.CreateObject("Crowd").GetTransform().SetLocalPosition({4, 0, 4});
    // HashOf(nullptr) gives an empty std::function, which tests false; calling it would throw
    // std::bad_function_call.
    if (change) change(world, member);
    return engine::StateHash(world);
}

TEST(StateHash, SameStateSameHashAndOneBitChangesIt) {
    const uint64_t base = HashOf(nullptr);
    // The two worlds are built separately, so whatever differs between two builds in one process,
    // such as object addresses, must stay out of the hash.
    EXPECT_EQ(base, HashOf(nullptr));
    struct Case {
        const char* what;
        std::function<void(engine::World&, engine::GameObject&)> change;
    } cases[] = {
        {"one ulp of a position",
         [](engine::World&, engine::GameObject& m) {
             // The next float above 1.5 is 2^-23 (about 0.00000012) away, so a hash that rounded
             // positions would miss it.
             m.GetTransform().SetLocalPosition({std::nextafter(1.5f, 2.0f), 0, -2.25f});
         }},
        {"a rotation",
         [](engine::World&, engine::GameObject& m) {
             m.GetTransform().SetLocalRotation(engine::Quaternion::AngleAxis(1, {0, 1, 0}));
         }},
        {"a scale",
         [](engine::World&, engine::GameObject& m) {
             m.GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"deactivated", [](engine::World&, engine::GameObject& m) { m.SetActive(false); }},
        {"one more object", [](engine::World& w, engine::GameObject&) { w.CreateObject("Pickup"); }},
        {"moved to another parent",
         [](engine::World&, engine::GameObject& m) { m.GetTransform().SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) EXPECT_NE(base, HashOf(c.change)) << c.what;
}

// Scenery (a drawn arena edge) is no part of the state: adding it, under a crowd or at the top,
// leaves the hash alone; an object that is not scenery under it still counts nowhere.
TEST(StateHash, SceneryIsLeftOut) {
    const uint64_t base = HashOf(nullptr);
    EXPECT_EQ(
        base, HashOf([](engine::World& w, engine::GameObject& m) {
            engine::GameObject& edge = w.CreateObject("Edge", m.GetTransform().Parent());
            edge.SetScenery(true);
            w.CreateObject("EdgePiece", &edge.GetTransform()).GetTransform().SetLocalPosition({3, 0, 3});
            w.CreateObject("Sky").SetScenery(true);
        }));
    EXPECT_NE(base, HashOf([](engine::World& w, engine::GameObject& m) {
                  // Without this control, the equality above would also hold for a hash that
                  // ignored added objects.
                  w.CreateObject("Edge", m.GetTransform().Parent());
              }))
        << "the same object, not marked";
}

}  // namespace
