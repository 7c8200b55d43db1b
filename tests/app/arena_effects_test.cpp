// The match's effects over a long offscreen run: one pool for every effect, never past its
// capacity however much happens, busy in every match, and no part of what the game decides.
#include <gtest/gtest.h>

#include <algorithm>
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

const engine::ParticlePool* FindPool(const engine::World& world) {
    const engine::ParticlePool* found = nullptr;
    world.ForEachBehaviour([&](engine::Behaviour& b) {
        if (auto* pool = dynamic_cast<const engine::ParticlePool*>(&b); pool && !found) found = pool;
    });
    return found;
}

TEST(ArenaEffectsTest, ThePoolNeverGrowsPastItsCapOverALongRun) {
    engine::InstallUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
    engine::InstallHaptics(std::make_unique<engine::RecordingHaptics>());
    test_support::TempDir dir;
    AppOptions options;
    options.headless = true;
    options.seed = 3;
    options.dataDir = dir.Path();
    std::ostringstream err;
    engine::LogCapture log;
    std::unique_ptr<GameSession> session = GameSession::Load(options, err);
    ASSERT_TRUE(session) << err.str();
    engine::World world;
    ASSERT_TRUE(session->Start(world, err)) << err.str();
    engine::FixedStepDriver driver(world);
    Autopilot autopilot;
    autopilot.playScreens = true;
    int matches = 0, busiest = 0;
    uint64_t emitted = 0;
    bool wasStarted = false;
    for (int frame = 0; frame < 60 * 60 * 4 && matches < 6; ++frame) {
        autopilot.Drive(world);
        driver.Frames(1);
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
    engine::InstallUrlOpener(nullptr);
    engine::InstallHaptics(nullptr);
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
