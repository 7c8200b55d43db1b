// The match's effects over a long offscreen run: one pool for every effect, never past its
// capacity however much happens, busy in every match, and no part of what the game decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/options.h"
#include "engine/haptics.h"
#include "engine/log.h"
#include "engine/particle_pool.h"
#include "engine/state_hash.h"
#include "engine/url_opener.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "support/temp_dir.h"

namespace {

const engine::ParticlePool* FindPool(const engine::World& world) {
    const engine::ParticlePool* found = nullptr;
    world.ForEachBehaviour([&](engine::Behaviour& b) {
        if (auto* pool = dynamic_cast<const engine::ParticlePool*>(&b); pool && !found) found = pool;
    });
    return found;
}

struct PlayedRun {
    std::vector<uint64_t> hashes;  // every second of the run
    uint64_t emitted = 0;
};

// The autopilot plays the first stages of a fresh save for `frames` frames.
PlayedRun PlayFrames(bool drawn, int frames) {
    test_support::TempDir dir;
    AppOptions options;
    options.headless = true;
    options.seed = 5;
    options.dataDir = dir.Path();
    std::ostringstream err;
    engine::LogCapture log;
    std::unique_ptr<GameSession> session = GameSession::Load(options, err);
    PlayedRun run;
    if (!session) {
        ADD_FAILURE() << err.str();
        return run;
    }
    engine::World world;
    world.SetDrawn(drawn);
    if (!session->Start(world, err)) {
        ADD_FAILURE() << err.str();
        return run;
    }
    engine::FixedStepDriver driver(world);
    Autopilot autopilot;
    autopilot.playScreens = true;
    for (int frame = 1; frame <= frames; ++frame) {
        autopilot.Drive(world);
        driver.Frames(1);
        if (frame % 60 == 0) run.hashes.push_back(engine::StateHash(world));
        world.ForEachBehaviour([&](engine::Behaviour& b) {
            if (auto* pool = dynamic_cast<const engine::ParticlePool*>(&b))
                run.emitted = std::max(run.emitted, pool->Emitted());
        });
    }
    return run;
}

// A seeded game session in a world of its own, with the autopilot playing its screens.
struct AutoplayedSession {
    AutoplayedSession() {
        engine::InstallUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
        engine::InstallHaptics(std::make_unique<engine::RecordingHaptics>());
        AppOptions options;
        options.headless = true;
        options.seed = 3;
        options.dataDir = dir.Path();
        std::ostringstream err;
        session = GameSession::Load(options, err);
        EXPECT_TRUE(session) << err.str();
        if (session) started = session->Start(world, err);
        EXPECT_TRUE(started) << err.str();
        autopilot.playScreens = true;
    }
    ~AutoplayedSession() {
        engine::InstallUrlOpener(nullptr);
        engine::InstallHaptics(nullptr);
    }
    void Frame() {
        autopilot.Drive(world);
        driver.Frames(1);
    }
    test_support::TempDir dir;
    engine::LogCapture log;
    std::unique_ptr<GameSession> session;
    engine::World world;
    engine::FixedStepDriver driver{world};
    Autopilot autopilot;
    bool started = false;
};

TEST(ArenaEffectsTest, ThePoolNeverGrowsPastItsCapOverALongRun) {
    AutoplayedSession run;
    ASSERT_TRUE(run.started);
    engine::World& world = run.world;
    Autopilot autopilot;
    autopilot.playScreens = true;
    int matches = 0, busiest = 0;
    uint64_t emitted = 0;
    bool wasStarted = false;
    for (int frame = 0; frame < 60 * 60 * 4 && matches < 6; ++frame) {
        run.Frame();
        const StageManager* stage = GameManager::StageManager();
        const bool started = stage && stage->IsGameplayStarted();
        if (started && !wasStarted) ++matches;
        wasStarted = started;
        if (const engine::ParticlePool* pool = FindPool(world)) {
            ASSERT_LE(pool->Count(), engine::ParticlePool::kCapacity);
            busiest = std::max(busiest, pool->Count());
            emitted = std::max(emitted, pool->Emitted());
        }
    }
    EXPECT_GE(matches, 3);
    EXPECT_GT(busiest, 0) << "no effect ever showed";
    EXPECT_GT(emitted, 0u);
}

// Every particle of the pool, frame after frame, folded into one number.
uint64_t PoolDigest(int frames, int* busyFrames) {
    AutoplayedSession run;
    EXPECT_TRUE(run.started);
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* bytes = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    *busyFrames = 0;
    for (int frame = 0; frame < frames && run.started; ++frame) {
        run.Frame();
        const engine::ParticlePool* pool = FindPool(run.world);
        if (!pool) continue;
        const int count = pool->Count();
        mix(&count, sizeof count);
        for (int i = 0; i < count; ++i) {
            const engine::Particle& p = pool->At(i);
            const float values[] = {p.position.x, p.position.y, p.position.z, p.color.r, p.color.g,
                                    p.color.b,    p.size,       p.life,       p.age};
            mix(values, sizeof values);
        }
        const StageManager* stage = GameManager::StageManager();
        if (stage && stage->IsGameplayStarted() && pool->Emitted() > 0) ++*busyFrames;
    }
    return h;
}

// Frees a heap's worth of blocks out of order, so the next run's objects land elsewhere and in
// another order than the first run's.
void StirTheHeap() {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int round = 0; round < 64; ++round)
        for (size_t size = 32; size <= 4096; size += 48) {
            blocks.emplace_back(new char[size]);
            std::memset(blocks.back().get(), round, size);
        }
    for (size_t stride : {7u, 3u, 1u})
        for (size_t i = blocks.size(); i-- > 0;)
            if (i % stride == 0) blocks[i].reset();
}

// The effects draw from the pool's own sequence in an order of their own: two runs of the same
// match give the same particles, wherever the heap put the crowds (the screenshots are compared
// byte for byte).
TEST(ArenaEffectsTest, TwoRunsOfAMatchGiveTheSameParticles) {
    constexpr int kFrames = 60 * 45;
    int busy = 0, busyAgain = 0;
    const uint64_t first = PoolDigest(kFrames, &busy);
    StirTheHeap();
    const uint64_t second = PoolDigest(kFrames, &busyAgain);
    EXPECT_GT(busy, 0) << "no effect in the run";
    EXPECT_EQ(busy, busyAgain);
    EXPECT_EQ(first, second);
}

// A world nobody draws skips its effects, fades and the layout of its markers, and plays exactly the
// same game.
TEST(ArenaEffectsTest, AnUndrawnWorldPlaysTheSameMatchWithoutEffects) {
    engine::InstallUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
    engine::InstallHaptics(std::make_unique<engine::RecordingHaptics>());
    const PlayedRun drawn = PlayFrames(true, 60 * 75);
    const PlayedRun undrawn = PlayFrames(false, 60 * 75);
    EXPECT_GT(drawn.emitted, 0u);
    EXPECT_EQ(undrawn.emitted, 0u) << "effects for nobody to see";
    ASSERT_EQ(drawn.hashes.size(), undrawn.hashes.size());
    for (size_t i = 0; i < drawn.hashes.size(); ++i)
        ASSERT_EQ(drawn.hashes[i], undrawn.hashes[i]) << "second " << i + 1;
    engine::InstallUrlOpener(nullptr);
    engine::InstallHaptics(nullptr);
}

// A burst larger than the pool, and many more after it, keep the pool at its capacity.
TEST(ArenaEffectsTest, BurstsPastThePoolsSizeReplaceLiveParticles) {
    engine::World world;
    engine::FixedStepDriver driver(world);
    world.RegisterScene("A", [](engine::World&) {});
    world.LoadSceneImmediate("A");
    auto& pool = world.CreateObject("Effects").AddComponent<engine::ParticlePool>();
    engine::Burst b;
    b.count = engine::ParticlePool::kCapacity * 3;
    b.life = 10;
    pool.Emit(b);
    EXPECT_EQ(pool.Count(), engine::ParticlePool::kCapacity);
    for (int i = 0; i < 500; ++i) {
        b.count = 37;
        pool.Emit(b);
        driver.Frames(1);
        ASSERT_LE(pool.Count(), engine::ParticlePool::kCapacity);
    }
    b.life = 0.1f;
    engine::ParticlePool& fresh = world.CreateObject("Fresh").AddComponent<engine::ParticlePool>();
    fresh.Emit(b);
    EXPECT_EQ(fresh.Count(), 37);
    driver.Seconds(0.5);
    EXPECT_EQ(fresh.Count(), 0) << "every particle ends with its life";
    engine::ParticlePool::SetReducedMotion(true);
    fresh.Shake(1);
    EXPECT_EQ(fresh.ShakeOffset().SqrMagnitude(), 0) << "no shake with reduced motion";
    engine::ParticlePool::SetReducedMotion(false);
    fresh.Shake(1);
    driver.Frames(2);
    EXPECT_GT(fresh.ShakeOffset().SqrMagnitude(), 0);
    driver.Seconds(1);
    EXPECT_EQ(fresh.ShakeOffset().SqrMagnitude(), 0);
}

}  // namespace
