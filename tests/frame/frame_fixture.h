// Shared set-up of the game-frame tests: in-memory storage, a catalogue built from level counts,
// and a world with the main scene registered.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/level_builder.h"
#include "content/main_scene.h"
#include "engine/log.h"
#include "engine/memory_storage.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "frame/frame_rate_settings.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "persistence/player_account.h"

namespace frame_test {

// A count of 0 is allowed and gives a section without levels.
struct SectionShape {
    int levels;
    bool tutorial = false;
};

// Sections named "S0", "S1", ...; level j of section i is named "S<i>L<j>" with arena size (10+i, 20+j).
inline std::shared_ptr<LevelsContainer> MakeCatalogue(const std::vector<SectionShape>& sections, int loop) {
    auto catalogue = std::make_shared<LevelsContainer>();
    for (size_t i = 0; i < sections.size(); ++i) {
        auto section = std::make_shared<LevelSectionsContainer>();
        section->name = "S" + std::to_string(i);
        section->IsTutorialLevels = sections[i].tutorial;
        std::vector<engine::TemplateRef> levels;
        // Level 2 of section 1 becomes "S1L2" with arena size (11, 22), so a test can tell from
        // either the name or the size which level was loaded.
        for (int j = 0; j < sections[i].levels; ++j)
            levels.push_back(
                MakeLevelTemplate({section->name + "L" + std::to_string(j),
                                   {10.0f + static_cast<float>(i), 20.0f + static_cast<float>(j)}}));
        section->SetLevelTemplates(std::move(levels));
        catalogue->levelSectionsContainers.push_back(section);
    }
    // Stored as given, without a check against the number of sections.
    catalogue->loopStartingFromSectionIndex = loop;
    return catalogue;
}

inline std::shared_ptr<GameConfig> MakeConfig(std::shared_ptr<LevelsContainer> catalogue,
                                              float winDelay = 0.5f, float loseDelay = 0.5f) {
    auto config = std::make_shared<GameConfig>();
    config->levelContainerAsset = std::move(catalogue);
    config->delayBeforeResultWin = winDelay;
    config->delayBeforeResultLose = loseDelay;
    return config;
}

// The test level is filled in whichever way the flag is set. Its size (99, 77) is far from the
// small catalogue sizes, so a level taken from the wrong source shows at once.
inline MainSceneSettings TestScene(bool spawnFromContainer = true) {
    MainSceneSettings s;
    s.SpawnLevelsFromContainer = spawnFromContainer;
    s.testLevel = MakeLevelTemplate({"Authored test level", {99, 77}});
    return s;
}

class FrameTest : public ::testing::Test {
protected:
    // Each test starts with empty storage. The frame rate state is not part of any world, so it is
    // reset both here and in TearDown to keep tests from affecting each other.
    void SetUp() override {
        engine::Storage::Install(std::make_unique<engine::MemoryStorage>());
        FrameRate::ResetForTests();
    }
    void TearDown() override {
        // Before the storage is closed, so that objects being torn down still find it open.
        world_.reset();
        engine::Storage::Close();
        FrameRate::ResetForTests();
    }

    // A fresh world with "MainScene" built from the config, loaded at once.
    engine::World& StartMainScene(std::shared_ptr<const GameConfig> config,
                                  MainSceneSettings scene = TestScene()) {
        // The old world must be gone before the next is built, or two would live at once for a
        // moment. Storage is left alone, so a second call within a test acts like a restart with
        // the saved settings.
        world_.reset();
        world_ = std::make_unique<engine::World>();
        driver_ = std::make_unique<engine::FixedStepDriver>(*world_);
        // Has to come before the load, which finds the scene by its registered name.
        RegisterMainScene(*world_, std::move(config), std::move(scene));
        world_->LoadSceneImmediate(StageManager::kMainSceneName);
        return *world_;
    }
    // Valid only after StartMainScene; before that there is no world to refer to. The same holds
    // for Frames.
    engine::World& World() { return *world_; }
    void Frames(int n) { driver_->Frames(n); }
    // Writes the raw setting and needs no world, so it can prepare progress before the scene is
    // started.
    static void SetStoredLevel(int level) {
        engine::Storage::Settings().SetInt(PlayerAccount::kCurrentLevelKey, level);
    }
    // Reads through the game's own account object, not the raw setting, and so sees the level as
    // the game does.
    static int StoredLevel() { return GameManager::PlayerAccount()->CurrentLevel().Value(); }

    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::FixedStepDriver> driver_;
};

}  // namespace frame_test
