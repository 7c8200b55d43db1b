// Hostile and mistaken data files, run through the real game: each stops start-up with exit code 2
// and exactly one line naming the file and the field, before anything is played or saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "run_binary.h"

namespace {

using Json = nlohmann::ordered_json;

// One file of a copy of data/, changed as text (what a JSON library could not write) or as JSON.
struct Mutation {
    // Shown with any failure of the row through SCOPED_TRACE.
    const char* name;
    // Relative to the data folder, as the same path is used to read the file and to write it back.
    const char* file;
    // Takes the file's full content and returns the new content. Models pass through it as bytes
    // in a string, so a row can cut one to 5000 bytes or swap it for "{}".
    std::function<std::string(std::string)> change;
    // The full line expected on stderr, without its line end. The row with the truncated model
    // builds it at run time from the real file's size, so the text stays right when that model
    // changes.
    std::string message;
};

// Changes the first match and no other, so the searched text has to be long enough to pick the
// right place: the rows about start members include "movementSpeed": 2 to reach the bot's list.
// For a model, the new text should be as long as the old one, as "mergy" is for "merge"; otherwise
// the lengths stored in the binary would be wrong and a different fault would be reported first.
std::function<std::string(std::string)> Replace(std::string from, std::string to) {
    return [from, to](std::string text) {
        // The lambda holds its own copies of both strings, because it runs long after the call
        // that made it has returned.
        size_t at = text.find(from);
        if (at == std::string::npos) {
            // Without this failure a row whose text has left the data file would run on unchanged
            // data, and the cause would be hard to see.
            ADD_FAILURE() << "no '" << from << "' in the file";
            return text;
        }
        return text.replace(at, from.size(), to);
    };
}

// For edits of the structure, such as removing an array element or a whole key. The content must
// be valid JSON before the edit, as parse throws otherwise. The ordered JSON type keeps the keys
// in the order of the file, so apart from spacing the edit is the only change.
std::function<std::string(std::string)> EditJson(std::function<void(Json&)> edit) {
    return [edit](std::string text) {
        Json j = Json::parse(text);
        edit(j);
        return j.dump(2);
    };
}

// Builds a list of ones as JSON text: 3 gives "[1, 1, 1]". The first one is written before the
// loop, so 0 gives "[1]" just as 1 does.
std::string HPs(int count) {
    std::string list = "[1";
    for (int i = 1; i < count; ++i) list += ", 1";
    return list + "]";
}

// Each row breaks one thing in an otherwise unchanged copy of the data, so the reported fault can
// only come from that change. The file named in the message need not be the file changed: removing
// a skin from crowd/skins.json is reported at the level or arena file that refers to it, and a
// damaged model is reported at the skin that uses it.
TEST(DataFaults, EachMutatedFileStopsStartUpWithOneLineNamingFileAndField) {
    // Several rows sit just past a limit or show which limit comes first. A list of 10000 members
    // breaks the cap of 100 members, while a million already stops at the cap of 100000 values for
    // the file; the index there is 99990 because other values of the file count too. The huge file
    // gains 9 MiB of spaces, which JSON permits, so its size is its only fault. A speed of -0.0
    // must be printed with its sign.
    const Mutation cases[] = {
        {"number too large for a double", "ads.json", Replace("\"fillRate\": 0.9", "\"fillRate\": 1e999"),
         "data/ads.json: fillRate: number out of range"},
        {"negative overflow", "arena.json", Replace("\"radius\": 0.45", "\"radius\": -1e309"),
         "data/arena.json: pickups.small.radius: number out of range"},
        {"duplicate key", "game_config.json",
         Replace("\"delayBeforeResultWin\": 0.5,",
                 "\"delayBeforeResultWin\": 0.5, \"delayBeforeResultWin\": 9,"),
         "data/game_config.json: delayBeforeResultWin: duplicate key \"delayBeforeResultWin\""},
        {"NUL in a name", "levels/tutorial_1.json", Replace("\"Tutorial 1\"", "\"Tutorial\\u00001\""),
         "data/levels/tutorial_1.json: name: text holds a NUL character"},
        {"NUL in a path", "main_scene.json",
         Replace("levels/test_level.json", "levels/test_level.json\\u0000x"),
         "data/main_scene.json: testLevel: text holds a NUL character"},
        {"deep nesting", "ads.json",
         Replace("\"seed\": 7", "\"seed\": " + std::string(100, '[') + std::string(100, ']')),
         "data/ads.json: "
         "seed[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]"
         "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]"
         "[0][0][0]: nested deeper than 64 levels"},
        {"huge file", "ads.json", [](std::string text) { return text + std::string(9 << 20, ' '); },
         "data/ads.json: the file is larger than 8 MB"},
        {"player who cannot move", "arena.json", Replace("\"movementSpeed\": 6", "\"movementSpeed\": 0"),
         "data/arena.json: player.movementSpeed: 0 is out of range [0.25, 1000.0]"},
        {"player speed of negative zero", "arena.json",
         Replace("\"movementSpeed\": 6", "\"movementSpeed\": -0.0"),
         "data/arena.json: player.movementSpeed: -0.0 is out of range [0.25, 1000.0]"},
        {"player speed of the smallest double", "arena.json",
         Replace("\"movementSpeed\": 6", "\"movementSpeed\": 5e-324"),
         "data/arena.json: player.movementSpeed: 5e-324 is out of range [0.25, 1000.0]"},
        {"pickup of enormous power", "arena.json", Replace("\"power\": 15", "\"power\": 1000000000"),
         "data/arena.json: pickups.big.power: 1000000000 is out of range [1, 10000]"},
        {"ten thousand start members", "arena.json",
         Replace("\"movementSpeed\": 2, \"startMemberHPs\": [1]",
                 "\"movementSpeed\": 2, \"startMemberHPs\": " + HPs(10000)),
         "data/arena.json: bot.startMemberHPs: expected at most 100 members"},
        {"a million start members", "arena.json",
         Replace("\"movementSpeed\": 2, \"startMemberHPs\": [1]",
                 "\"movementSpeed\": 2, \"startMemberHPs\": " + HPs(1000000)),
         "data/arena.json: bot.startMemberHPs[99990]: more than 100000 values in one file"},
        {"no test level where it is the only level", "main_scene.json", EditJson([](Json& j) {
             // Both fields have to change: a null test level alone is allowed, as the last test
             // shows, and becomes a fault once the catalogue is switched off.
             j["SpawnLevelsFromContainer"] = false;
             j["testLevel"] = nullptr;
         }),
         "data/main_scene.json: testLevel: expected a level file, as SpawnLevelsFromContainer is false"},
        {"borders narrower than a unit", "levels/meadow_1.json", EditJson([](Json& j) {
             // The limits are in the right order but just 0.75 apart, so it is the minimum width
             // of 1 that refuses them.
             j["borders"]["leftRight"] = {-0.25, 0.5};
         }),
         "data/levels/meadow_1.json: borders.leftRight: expected limits at least 1 apart"},
        {"tutorial level without its bots", "levels/tutorial_1.json",
         EditJson([](Json& j) { j.erase("enemySpawners"); }),
         "data/levels/tutorial_1.json: enemySpawners: a tutorial level needs at least one hand-placed bot"},
        {"spawner of the wrong type", "levels/meadow_1.json", EditJson([](Json& j) { j["spawner"] = 5; }),
         "data/levels/meadow_1.json: spawner: expected an object"},
        {"a colour without its scheme", "crowd/color_schemes.json",
         EditJson([](Json& j) { j["characterColorSchemes"].erase(7); }),
         "data/crowd/color_schemes.json: characterColorSchemes: no scheme for the colour \"Yellow\""},
        {"a colour scheme listed twice", "crowd/color_schemes.json",
         Replace("\"schemeName\": \"Yellow\"", "\"schemeName\": \"Red\""),
         "data/crowd/color_schemes.json: characterColorSchemes[7].schemeName: colour \"Red\" is listed "
         "twice"},
        {"a level naming a skin that is not there", "crowd/skins.json",
         EditJson([](Json& j) { j["charactersInsideContainers"].erase(1); }),
         "data/levels/tutorial_1.json: enemySpawners[0].skin: no skin \"Zombie\" in data/crowd/skins.json"},
        {"a player skin that is not there", "crowd/skins.json",
         EditJson([](Json& j) { j["charactersInsideContainers"].erase(0); }),
         "data/arena.json: player.skin: no skin \"Soldier\" in data/crowd/skins.json"},
        {"a skin naming a model that is not there", "crowd/skins.json",
         Replace("\"mesh\": \"sprout\"", "\"mesh\": \"sprouts\""),
         "data/crowd/skins.json: charactersInsideContainers[1].charactersInside[0].mesh: "
         "data/models/sprouts.glb: "
         "file not found"},
        {"a truncated model", "models/shade.glb", [](std::string bytes) { return bytes.substr(0, 5000); },
         "data/crowd/skins.json: charactersInsideContainers[2].charactersInside[0].mesh: "
         "data/models/shade.glb: "
         "truncated or padded: the header says " +
             std::to_string(
                 std::filesystem::file_size(std::string(THRONG_SOURCE_DATA_DIR) + "/models/shade.glb")) +
             " bytes, the file has 5000"},
        {"a model without a clip members play", "models/tumble.glb",
         Replace("\"name\":\"merge\"", "\"name\":\"mergy\""),
         "data/crowd/skins.json: charactersInsideContainers[3].charactersInside[0].mesh: "
         "data/models/tumble.glb "
         "has no clip \"merge\""},
        {"a model that is not a model", "models/lanky.glb", [](std::string) { return std::string("{}"); },
         "data/crowd/skins.json: charactersInsideContainers[4].charactersInside[0].mesh: "
         "data/models/lanky.glb: "
         "not a glTF binary (2 bytes)"},
        {"pickups naming a model that is not there", "arena.json",
         Replace("\"mesh\": \"plain\"", "\"mesh\": \"Plain\""),
         "data/arena.json: pickups.mesh: model name \"Plain\": expected lower-case letters, digits, _ or -"},
        {"a statue naming a model that is not there", "arena_looks.json", Replace("\"lanky\"", "\"lank\""),
         "data/arena_looks.json: sections.Meadow.props[2].meshes[1]: expected cube or a model: "
         "data/models/lank.glb: file not found"},
        {"an English text that is not a text", "i18n/en.json", Replace("\"PAUSED\"", "7"),
         "data/i18n/en.json: pause.title: expected a string"},
        {"a ground of a pattern there is no drawing for", "arena_looks.json",
         Replace("\"pattern\": \"grass\"", "\"pattern\": \"moss\""),
         "data/arena_looks.json: sections.Meadow.ground.pattern: expected plain, tiles, grass or sand"},
        {"an arena edge of a model that is not there", "arena_looks.json",
         Replace("\"model\": \"hedge\"", "\"model\": \"hedges\""),
         "data/arena_looks.json: sections.Meadow.edge.model: expected cube or a model: "
         "data/models/hedges.glb: file not found"},
        {"an arena edge taller than the sky", "arena_looks.json",
         Replace("\"height\": 1.6", "\"height\": 16"),
         "data/arena_looks.json: sections.Canyon.edge.height: 16 is out of range [0.25, 10.0]"},
    };
    for (const Mutation& c : cases) {
        SCOPED_TRACE(c.name);
        // New folders for every row keep one row's fault, or anything a run saved, out of the
        // next.
        test_support::TempDir assets, data;
        std::filesystem::copy(THRONG_SOURCE_DATA_DIR, assets.Path(),
                              std::filesystem::copy_options::recursive);
        assets.Write(c.file, c.change(assets.Read(c.file)));
        RunResult r = RunThrong({"--headless", "--stages", "1", "--data-dir", data.Path()},
                                {"THRONG_ASSETS=" + assets.Path()});
        EXPECT_EQ(r.exitCode, 2);
        // Compared as a whole and not searched, so a second line or a stray warning fails the row
        // too, as does a usage text after the message.
        EXPECT_EQ(r.err, c.message + "\n");
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// What stays allowed: no test level while the catalogue supplies the levels.
TEST(DataFaults, NoTestLevelIsFineWhileTheCatalogueSpawnsTheLevels) {
    test_support::TempDir assets, data;
    std::filesystem::copy(THRONG_SOURCE_DATA_DIR, assets.Path(), std::filesystem::copy_options::recursive);
    // The file is replaced by these two fields alone, so the run also needs the scene's remaining
    // settings to be optional. Compared with the refused row above, only SpawnLevelsFromContainer
    // differs in meaning.
    assets.Write("main_scene.json", R"({"SpawnLevelsFromContainer": true, "testLevel": null})");
    RunResult r = RunThrong({"--headless", "--stages", "1", "--result", "win", "--data-dir", data.Path()},
                            {"THRONG_ASSETS=" + assets.Path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
