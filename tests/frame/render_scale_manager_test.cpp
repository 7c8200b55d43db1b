/*
 * Feeds made-up frame times to the render scale controller and checks how its level moves: one
 * slow window lowers it, while raising it takes several fast ones. Frame times go in through the
 * global engine::RenderScale, which also holds the resulting scale, so that and the storage are
 * reset around each test. The level is read from storage at the start, so settings must be written
 * before Start is called.
 */
#include "frame/render_scale_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/memory_storage.h"
#include "engine/render_scale.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "persistence/player_account.h"

namespace frame_test {
namespace {

class RenderScaleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Storage::Install(std::make_unique<engine::MemoryStorage>());
        engine::RenderScale::ResetForTests();
    }
    // The world goes first, so the component is gone before the scale and storage it uses.
    void TearDown() override {
        world_.reset();
        engine::RenderScale::ResetForTests();
        engine::Storage::Close();
    }
    // Assigning the new world destroys the old one before the component is added, so two managers
    // never run together. The returned reference is good only until the next call.
    RenderScaleManager& Start() {
        world_ = std::make_unique<engine::World>();
        return world_->CreateObject("RenderScaleManager").AddComponent<RenderScaleManager>();
    }
    // Whole windows of frames of one duration, through the window's report.
    static void Frames(int windows, float seconds) {
        for (int i = 0; i < windows * RenderScaleManager::kWindowFrames; ++i)
            engine::RenderScale::ReportFrameTime(seconds);
    }
    // Gives -1 when nothing is stored, which is not a valid level.
    static int Stored() {
        return engine::Storage::Settings().GetInt(RenderScaleManager::kLevelKey).value_or(-1);
    }

    std::unique_ptr<engine::World> world_;
};

TEST_F(RenderScaleManagerTest, StoredZeroOrNothingIsLevelFourAndOtherLevelsAreKept) {
    struct Case {
        std::optional<int> stored;
        int level;
    };
    for (Case c : {Case{std::nullopt, 4}, Case{0, 4}, Case{2, 2}, Case{1, 1}, Case{-3, 4}, Case{99, 4}}) {
        // SetUp runs once per test and not per case, so the last case's value has to be cleared
        // here.
        engine::Storage::Settings().DeleteAll();
        if (c.stored) engine::Storage::Settings().SetInt(RenderScaleManager::kLevelKey, *c.stored);
        RenderScaleManager& m = Start();
        EXPECT_EQ(m.Level(), c.level);
        EXPECT_FLOAT_EQ(engine::RenderScale::Current(),
                        RenderScaleManager::kScales[static_cast<size_t>(c.level)]);
    }
}

TEST_F(RenderScaleManagerTest, SlowFramesStepDownAndFastOnesBackUp) {
    RenderScaleManager& m = Start();
    ASSERT_EQ(m.Level(), 4);
    Frames(1, 1.0f / 20);
    EXPECT_EQ(m.Level(), 3);
    EXPECT_EQ(Stored(), 3);
    EXPECT_FLOAT_EQ(engine::RenderScale::Current(), RenderScaleManager::kScales[3]);
    // Five slow windows from level 3 would pass 1 after two steps, so this also tests the lower
    // limit.
    Frames(5, 1.0f / 10);
    EXPECT_EQ(m.Level(), 1) << "never below level 1";
    Frames(1, 1.0f / 48);
    EXPECT_EQ(m.Level(), 1) << "between the thresholds nothing changes";

    Frames(RenderScaleManager::kFastWindowsToStepUp - 1, 1.0f / 60);
    EXPECT_EQ(m.Level(), 1) << "stepping up waits for a few fast windows";
    Frames(1, 1.0f / 60);
    EXPECT_EQ(m.Level(), 2);
    Frames(20, 1.0f / 60);
    EXPECT_EQ(m.Level(), RenderScaleManager::kMaxLevel);
    EXPECT_EQ(Stored(), RenderScaleManager::kMaxLevel);
    EXPECT_FLOAT_EQ(engine::RenderScale::Current(), 1.0f);

    // Hitches, and the slow frames of a game paused in the background, are not the device's pace.
    engine::RenderScale::ReportFrameTime(30.0f);
    // A counted 30 second frame could make this window look slow and lower the level.
    Frames(1, 1.0f / 60);
    EXPECT_EQ(m.Level(), RenderScaleManager::kMaxLevel);
    world_->SetApplicationPaused(true);
    // At 5 frames a second, three windows would cost three levels if they counted while paused.
    Frames(3, 0.2f);
    world_->SetApplicationPaused(false);
    EXPECT_EQ(m.Level(), RenderScaleManager::kMaxLevel);
    Frames(1, 0.2f);
    EXPECT_EQ(m.Level(), RenderScaleManager::kMaxLevel - 1) << "counted again once back";
}

TEST_F(RenderScaleManagerTest, OffUnlessTheSwitchReadsTrue) {
    engine::Storage::Settings().SetInt(PlayerAccount::kIsEnabledRenderScaleKey, 0);
    // A stored 2 would normally be applied at the start; switched off, the scale must stay at 1
    // and the stored value untouched.
    engine::Storage::Settings().SetInt(RenderScaleManager::kLevelKey, 2);
    RenderScaleManager& m = Start();
    EXPECT_FALSE(m.IsActive());
    EXPECT_FLOAT_EQ(engine::RenderScale::Current(), 1.0f);
    Frames(3, 1.0f / 10);
    EXPECT_EQ(Stored(), 2) << "nothing stored";
    EXPECT_FLOAT_EQ(engine::RenderScale::Current(), 1.0f);
}

}  // namespace
}  // namespace frame_test
