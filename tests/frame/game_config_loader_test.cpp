/*
 * Copies the game's real data folder into a temp dir, damages one thing in the copy and compares
 * the text of the engine::DataError that loading throws. Each case makes its own DataCopy, so an
 * edit cannot leak into the next case or touch the source folder. The undamaged copy is loaded as
 * a baseline, and the error cases lean on the shipped data too, since their messages quote its
 * file names and section count. The main scene's settings have a loader of their own and get the
 * same treatment at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "content/level_builder.h"
#include "content/main_scene.h"
#include "engine/assets.h"
#include "engine/data_error.h"
#include "frame/game_config_loader.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::ordered_json;

// A copy of the game's data/ folder in a temp dir, to break one thing at a time.
class DataCopy {
public:
    // Copying a directory onto a directory copies its contents, so files are reached as
    // "levels/catalogue.json". Without the recursive option the subfolders would be left out.
    DataCopy() {
        std::filesystem::copy(THRONG_SOURCE_DATA_DIR, dir_.Path(), std::filesystem::copy_options::recursive);
    }
    // Error texts name files as "data/...", whatever the real folder is, so expected messages do
    // not depend on the temp path.
    engine::Assets Assets() const { return engine::Assets(dir_.Path()); }
    // Rewrites the file through an ordered JSON value, so untouched keys keep their order. Using
    // [] on a missing key adds it, so a mistyped key in an edit adds a field instead of failing.
    void Edit(const std::string& file, const std::function<void(Json&)>& edit) {
        Json j = Json::parse(dir_.Read(file));
        edit(j);
        dir_.Write(file, j.dump(2));
    }
    // A file that is not there is ignored, because remove just returns false; a wrong name here
    // shows up later as "(loaded)".
    void Remove(const std::string& file) { std::filesystem::remove(dir_ / file); }

private:
    test_support::TempDir dir_;
};

// Turns the outcome into text so that a case needs one comparison. "(loaded)" matches no expected
// message, and an exception of another type passes through and fails the test.
std::string LoadError(const DataCopy& data) {
    try {
        LoadGameConfig(data.Assets(), &LoadLevelTemplate);
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "(loaded)";
}

TEST(GameConfigLoader, TheGamesOwnDataLoads) {
    DataCopy data;
    std::shared_ptr<GameConfig> config = LoadGameConfig(data.Assets(), &LoadLevelTemplate);
    ASSERT_NE(config->levelContainerAsset, nullptr);
    const LevelsContainer& c = *config->levelContainerAsset;
    // Must stop the test if it fails, because section 0 is indexed next.
    ASSERT_GE(c.levelSectionsContainers.size(), 3u);
    EXPECT_TRUE(c.levelSectionsContainers[0]->IsTutorialLevels);
    EXPECT_EQ(c.levelSectionsContainers[0]->LevelsCount(), 3);
    // Starts at 1 because section 0 is the tutorial, with its own flag and level count checked
    // above.
    for (size_t i = 1; i < c.levelSectionsContainers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(c.levelSectionsContainers[i]->IsTutorialLevels);
        EXPECT_EQ(c.levelSectionsContainers[i]->LevelsCount(), 5);
    }
    EXPECT_EQ(c.loopStartingFromSectionIndex, 1);
    EXPECT_FLOAT_EQ(config->delayBeforeResultWin, 0.5f);
    EXPECT_FLOAT_EQ(config->delayBeforeResultLose, 0.5f);
    EXPECT_FALSE(config->spawnerSettings.levelAndEnemyPowers.empty());
    EXPECT_FALSE(config->groupCircleSettings.powerAndRadiuses.empty());

    ASSERT_NE(config->additionalAssetsContainer.characterColorSchemeContainer, nullptr);

    MainSceneSettings scene = LoadMainSceneSettings(data.Assets());
    EXPECT_TRUE(scene.SpawnLevelsFromContainer);
    EXPECT_NE(scene.testLevel, nullptr);
}

TEST(GameConfigLoader, BrokenDataIsRejectedWithItsFileAndField) {
    struct Case {
        const char* name;
        std::function<void(DataCopy&)> breakIt;
        // The start of the expected text; some cases stop after the field name and leave the rest
        // of the wording open.
        std::string message;
    };
    const std::vector<Case> cases{
        {"loop index past the last section",
         [](DataCopy& d) {
             // With three sections the valid indexes are 0 to 2, so 3 is the first bad one. A
             // fourth section in the shipped data would make 3 valid and this case would have to
             // move up.
             d.Edit("levels/catalogue.json", [](Json& j) { j["loopStartingFromSectionIndex"] = 3; });
         },
         "data/levels/catalogue.json: loopStartingFromSectionIndex: 3 is not a section index (0 to 2)"},
        {"negative loop index",
         [](DataCopy& d) {
             d.Edit("levels/catalogue.json", [](Json& j) { j["loopStartingFromSectionIndex"] = -1; });
         },
         "data/levels/catalogue.json: loopStartingFromSectionIndex: -1 is not a section index (0 to 2)"},
        {"no level from the loop section on",
         [](DataCopy& d) {
             // Index 2 is itself valid, but section 2 is emptied and nothing follows it, so
             // repeating from there would never reach a level.
             d.Edit("levels/catalogue.json", [](Json& j) {
                 j["levelSectionsContainers"][2]["levelObjs"] = Json::array();
                 j["loopStartingFromSectionIndex"] = 2;
             });
         },
         "data/levels/catalogue.json: loopStartingFromSectionIndex: the sections from index 2 on hold no "
         "level, so "
         "the catalogue cannot repeat"},
        {"no sections",
         [](DataCopy& d) {
             // The loop index is left pointing at a section that is gone, yet the empty list is
             // what gets reported.
             d.Edit("levels/catalogue.json", [](Json& j) { j["levelSectionsContainers"] = Json::array(); });
         },
         "data/levels/catalogue.json: levelSectionsContainers: expected at least one section"},
        {"a level file that does not exist", [](DataCopy& d) { d.Remove("levels/meadow_2.json"); },
         "data/levels/catalogue.json: levelSectionsContainers[1].levelObjs[1]: no level file "
         "data/levels/meadow_2.json"},
        {"a catalogue file that does not exist", [](DataCopy& d) { d.Remove("levels/catalogue.json"); },
         "data/game_config.json: levelContainerAsset: no catalogue file data/levels/catalogue.json"},
        {"a colour scheme file that does not exist",
         [](DataCopy& d) { d.Remove("crowd/color_schemes.json"); },
         "data/game_config.json: additionalAssetsContainer.characterColorSchemeContainer: no colour scheme "
         "file "
         "data/crowd/color_schemes.json"},
        {"a misspelt section flag",
         [](DataCopy& d) {
             d.Edit("levels/catalogue.json", [](Json& j) {
                 // Renaming leaves one field missing and one unknown; the expected text shows that
                 // the missing one is reported.
                 j["levelSectionsContainers"][0].erase("IsEnabledShop");
                 j["levelSectionsContainers"][0]["IsEnabledShops"] = true;
             });
         },
         "data/levels/catalogue.json: levelSectionsContainers[0].IsEnabledShop: missing"},
        {"an unknown field in a record",
         [](DataCopy& d) {
             d.Edit("game_config.json", [](Json& j) { j["battleSettings"]["startDelai"] = 1; });
         },
         "data/game_config.json: battleSettings.startDelai: unknown field"},
        {"a negative result delay",
         [](DataCopy& d) { d.Edit("game_config.json", [](Json& j) { j["delayBeforeResultLose"] = -1; }); },
         "data/game_config.json: delayBeforeResultLose: "},
        {"a level with no arena size",
         [](DataCopy& d) { d.Edit("levels/canyon_1.json", [](Json& j) { j.erase("arenaSize"); }); },
         "data/levels/canyon_1.json: arenaSize: "},
        {"rows out of order",
         [](DataCopy& d) {
             d.Edit("game_config.json",
                    [](Json& j) { j["spawnerSettings"]["levelAndEnemyPowers"][1]["level"] = 1; });
         },
         "data/game_config.json: spawnerSettings.levelAndEnemyPowers[1].level: expected a level above the "
         "previous "
         "row's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataCopy data;
        c.breakIt(data);
        const std::string error = LoadError(data);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(MainSceneSettings, AMissingTestLevelFileIsRejected) {
    DataCopy data;
    data.Edit("main_scene.json", [](Json& j) { j["testLevel"] = "levels/nope.json"; });
    try {
        LoadMainSceneSettings(data.Assets());
        // FAIL leaves the test at once, so getting here means nothing was thrown.
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "data/main_scene.json: testLevel: no level file data/levels/nope.json");
    }
}

}  // namespace
