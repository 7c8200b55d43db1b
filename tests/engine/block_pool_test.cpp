#include "engine/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/world.h"

namespace engine {
namespace {

// A component with state that must never leak from a freed one into a new one.
class Counter : public Behaviour {
public:
    int count = 7;
    std::string label = "fresh";
    std::vector<int> items;
};

TEST(BlockPool, BlocksOfEverySizeComeBackAlignedWholeAndDistinct) {
    // Sizes in and out of the pooled range, several blocks of each live at once.
    const std::size_t sizes[] = {1, 8, 15, 16, 17, 100, 512, 1000, 1024, 1025, 4096};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::pair<unsigned char*, std::size_t>> live;
        for (std::size_t size : sizes)
            for (int k = 0; k < 5; ++k) {
                auto* p = static_cast<unsigned char*>(block_pool::Allocate(size));
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
                std::memset(p, static_cast<int>(live.size() & 0xFF), size);
                live.push_back({p, size});
            }
        // Each block still holds its own bytes: none overlaps another.
        for (std::size_t i = 0; i < live.size(); ++i)
            for (std::size_t b = 0; b < live[i].second; ++b)
                ASSERT_EQ(live[i].first[b], static_cast<unsigned char>(i & 0xFF)) << i;
        for (auto& [p, size] : live) block_pool::Free(p, size);
    }
    block_pool::Free(nullptr, 16);  // harmless
}

TEST(BlockPool, ObjectsAndComponentsMadeInRecycledMemoryStartFresh) {
    World world;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::vector<GameObject*> made;
        for (int i = 0; i < 20; ++i) {
            GameObject& o = world.CreateObject("o" + std::to_string(i));
            EXPECT_TRUE(o.ActiveSelf());
            EXPECT_FALSE(o.IsDestroying());
            EXPECT_EQ(o.Components().size(), 0u);
            EXPECT_EQ(o.GetTransform().ChildCount(), 0u);
            EXPECT_EQ(o.GetTransform().LocalPosition(), (Vector3{0, 0, 0}));
            auto& c = o.AddComponent<Counter>();
            EXPECT_EQ(c.count, 7);
            EXPECT_EQ(c.label, "fresh");
            EXPECT_TRUE(c.items.empty());
            EXPECT_EQ(o.GetComponent<Counter>(), &c);
            // Leave marks a reused block would show.
            c.count = round * 100 + i;
            c.label = "used " + std::string(40, 'x');
            c.items.assign(50, i);
            o.GetTransform().SetLocalPosition({1, 2, 3});
            made.push_back(&o);
        }
        for (GameObject* o : made) world.Destroy(*o);
        world.Step(1.0f / 60);
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
}

}  // namespace
}  // namespace engine
