/*
 * Exercises listener lists on their own and together with a World. Listeners record their calls in
 * captured variables, and the expected sequences show the order, what a raise does when the list
 * changes under it, and when a listener tied to an object stops being called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/event.h"
#include "engine/world.h"

using namespace engine;

TEST(Event, ListenersRunInRegistrationOrderWithArguments) {
    Event<int, int, int> e;
    std::vector<int> seen;
    e.AddListener([&](int a, int b, int c) { seen.insert(seen.end(), {1, a, b, c}); });
    e.AddListener([&](int a, int, int) { seen.insert(seen.end(), {2, a}); });
    e.Invoke(7, 10, -3);
    EXPECT_EQ(seen, (std::vector<int>{1, 7, 10, -3, 2, 7}));
}

TEST(Event, RaiseWorksOnASnapshotAndIsReentrant) {
    Event<int> e;
    std::vector<int> seen;
    ListenerId second = 0;
    e.AddListener([&](int v) {
        seen.push_back(v);
        if (v == 1) {
            e.AddListener([&](int w) { seen.push_back(100 + w); });  // not called by this raise
            e.RemoveListener(second);                               // not called any more
            e.Invoke(2);                                            // re-entrant raise
        }
    });
    second = e.AddListener([&](int v) { seen.push_back(10 + v); });
    e.Invoke(1);
    // The outer raise pushes 1, adds the new listener and drops the second. The inner raise then
    // reaches the first and the new one, giving 2 and 102. Back outside, neither the dropped nor
    // the added listener runs.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
    seen.clear();
    e.Invoke(3);
    EXPECT_EQ(seen, (std::vector<int>{3, 103}));
}

TEST(Event, ListenersBoundToAnOwnerAreDroppedWithIt) {
    World world;
    GameObject& owner = world.CreateObject("owner");
    Event<> e;
    int calls = 0;
    e.AddListener(owner, [&] { ++calls; });
    e.Invoke();
    world.Destroy(owner);
    e.Invoke();  // destruction is at the end of the frame
    world.Step(0.1f);
    e.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(Event, ListenerRemovingItselfDuringRaise) {
    Event<> e;
    int a = 0, b = 0;
    ListenerId self = 0;
    self = e.AddListener([&] {
        ++a;
        e.RemoveListener(self);
    });
    e.AddListener([&] { ++b; });
    e.Invoke();
    e.Invoke();
    // Removing itself must not make the raise skip the listener after it, so b still counts both
    // raises.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}
