/*
 * Checks a health value: what damage, regeneration and destruction do to it, and which events they
 * raise in which order. A table of cases runs one operation each on a fresh health, while Recorder
 * turns the raised events into text so that a whole sequence is compared at once. The other tests
 * cover what a listener sees during an event, calls after death, the constructor, and a call made
 * from inside a listener.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "crowd/health.h"

namespace {

// Records every event of one health as text, in the order raised.
struct Recorder {
    std::vector<std::string> lines;
    // The listeners capture this, so a Recorder has to stay at its address for as long as the
    // health raises events.
    explicit Recorder(Health& h) {
        h.OnChangedValueEvent().AddListener([this](int v, int p, int d) {
            // New value, previous value and the difference really applied: 15 damage on 10 gives
            // "changed 0 10 -10", not -15.
            lines.push_back("changed " + std::to_string(v) + " " + std::to_string(p) + " " + std::to_string(d));
        });
        h.OnDamagedEvent().AddListener([this](int a) { lines.push_back("damaged " + std::to_string(a)); });
        h.OnRegeneratedEvent().AddListener([this](int a) { lines.push_back("regenerated " + std::to_string(a)); });
        h.OnDestroyedEvent().AddListener([this] { lines.push_back("destroyed"); });
    }
};

struct Case {
    const char* name;
    int start;
    char op;  // 'd' damage, 'r' regenerate, 'x' destroy
    int amount;
    // What Damage returns, true for a lethal hit. The other operations leave it false.
    bool result;
    int value;
    bool dead;
    std::vector<std::string> events;
};

TEST(Health, OperationsRaiseTheirEventsInOrder) {
    const std::vector<Case> cases = {
        {"lethal exact", 10, 'd', 10, true, 0, true, {"changed 0 10 -10", "destroyed"}},
        {"lethal over", 10, 'd', 15, true, 0, true, {"changed 0 10 -10", "destroyed"}},
        {"non-lethal", 10, 'd', 3, false, 7, false, {"changed 7 10 -3", "damaged 3"}},
        {"zero on zero destroys", 0, 'd', 0, true, 0, true, {"changed 0 0 0", "destroyed"}},
        {"regenerate", 7, 'r', 5, false, 12, false, {"changed 12 7 5", "regenerated 5"}},
        {"destroy", 4, 'x', 0, false, 0, true, {"changed 0 4 -4", "destroyed"}},
        {"gain saturates", INT_MAX - 2, 'r', 10, false, INT_MAX, false,
         {"changed 2147483647 2147483645 2", "regenerated 2"}},
        {"negative gain refused", 5, 'r', -3, false, 5, false, {}},
        {"negative damage refused", 5, 'd', INT_MIN, false, 5, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Health h(c.start);
        Recorder r(h);
        bool result = false;
        if (c.op == 'd') result = h.Damage(c.amount);
        if (c.op == 'r') h.Regenerate(c.amount);
        if (c.op == 'x') h.Destroy();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(h.Value(), c.value);
        EXPECT_EQ(h.IsDead(), c.dead);
        EXPECT_EQ(r.lines, c.events);
    }
}

TEST(Health, ChangedValueIsRaisedWhileStillAlive) {
    Health h(5);
    std::vector<bool> deadWhenChanged;
    h.OnChangedValueEvent().AddListener([&](int, int, int) { deadWhenChanged.push_back(h.IsDead()); });
    int valueSeenByDestroyed = -1;
    h.OnDestroyedEvent().AddListener([&] { valueSeenByDestroyed = h.Value(); });
    h.Damage(5);
    // Death shows only after the changed event, so its listeners must recognise a lethal hit by
    // the value and not by IsDead.
    EXPECT_EQ(deadWhenChanged, std::vector<bool>{false});
    EXPECT_EQ(valueSeenByDestroyed, 0);
}

TEST(Health, DeadHealthIgnoresEverything) {
    Health h(3);
    h.Destroy();
    // Attached after the first Destroy, so a recorded line could only come from the three calls
    // below.
    Recorder r(h);
    EXPECT_FALSE(h.Damage(1));
    h.Regenerate(10);
    h.Destroy();
    EXPECT_EQ(h.Value(), 0);
    EXPECT_TRUE(h.IsDead());
    EXPECT_TRUE(r.lines.empty());
}

TEST(Health, ConstructorRaisesNothingAndNegativeStartIsZero) {
    Health h(9);
    Recorder r(h);
    EXPECT_EQ(h.Value(), 9);
    EXPECT_FALSE(h.IsDead());
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(Health(-4).Value(), 0);
}

TEST(Health, ListenerMayCallBackIntoTheSameHealth) {
    Health h(10);
    h.OnDamagedEvent().AddListener([&](int a) {
        // Regenerate runs while the damaged event is still being raised: 10 - 3 + 1 = 8.
        if (a == 3) h.Regenerate(1);
    });
    h.Damage(3);
    EXPECT_EQ(h.Value(), 8);
}

}  // namespace
