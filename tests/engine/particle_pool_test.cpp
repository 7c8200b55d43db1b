// The view's shake follows the player's reduced-motion setting.
#include "engine/particle_pool.h"

#include <gtest/gtest.h>

#include "engine/accessibility.h"
#include "engine/world.h"

namespace {

// Gives the squared length, which is enough here because the tests only ask whether it is zero.
float Length(engine::Vector3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

TEST(ParticlePoolShake, ReducedMotionStopsTheShake) {
    engine::World world;
    auto& pool = world.CreateObject("Effects").AddComponent<engine::ParticlePool>();
    // The options are shared by the whole process, so they are put back after each change.
    const engine::AccessibilityOptions usual = engine::Accessibility();

    pool.Shake(1.0f);
    EXPECT_GT(Length(pool.ShakeOffset()), 0.0f);

    engine::AccessibilityOptions reduced = usual;
    reduced.reducedMotion = true;
    engine::SetAccessibility(reduced);
    EXPECT_EQ(Length(pool.ShakeOffset()), 0.0f) << "a shake under way stops at once";
    engine::SetAccessibility(usual);

    engine::World calm;
    auto& other = calm.CreateObject("Effects").AddComponent<engine::ParticlePool>();
    engine::SetAccessibility(reduced);
    other.Shake(1.0f);
    // Restored before the offset is read: a zero now proves that Shake itself dropped the request,
    // not that ShakeOffset merely hid it.
    engine::SetAccessibility(usual);
    EXPECT_EQ(Length(other.ShakeOffset()), 0.0f) << "a shake asked for under reduced motion never starts";
}

}  // namespace
