// Authored data loading: every kind of fault stops with one exact message naming the file and field.
#include <stdlib.h>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "engine/assets.h"
#include "support/temp_dir.h"

namespace {

using engine::Assets;
using engine::DataError;
using engine::JsonReader;
using test_support::TempDir;

// What a loader of game_config.json would do.
void ReadGameConfig(const JsonReader& root) {
    // When a file has several faults, the order of these reads decides which one is reported, so
    // moving a read can change the message a case gets. Faults met by the parser come before all
    // of them.
    JsonReader battle = root.Object("battleSettings");
    battle.Float("startDelay", 0, 10);
    battle.Int("maxBots", 1, 20);
    // Takes no list of names: a field counts as unknown when it is present but was not read before
    // this call. Finish therefore has to follow the last read of its object. The misspelt
    // startDelya is reported from here.
    battle.Finish();
    for (const JsonReader& level : root.Array("levels")) {
        level.String("name");
        // Absent is fine, but a spawn that is present must be a full vector: [1] fails, although
        // leaving the field out would not.
        if (auto spawn = level.OptionalField("spawn")) spawn->AsVec2();
        level.ColorOr("tint", {1, 1, 1, 1});
        // Each object needs its own Finish, as the one on the root does not answer for fields
        // inside the levels.
        level.Finish();
    }
    // Asking for the field also makes it known to the Finish below; without this line a file with
    // a tutorial would be refused.
    if (auto tutorial = root.OptionalField("tutorial")) tutorial->AsBool();
    root.Finish();
}

// Builds the large inputs and long field paths, such as 64 times "[0]" for the deep nesting case.
// With n of zero or less the result is empty.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct FaultCase {
    const char* what;
    std::optional<std::string> content;  // nullopt: the file is not there
    // Starts with data/ and the name passed to LoadJson, not with the temporary folder's path, so
    // it is the same on each run.
    std::string message;
};

// The cases fall into faults of the fields, found by ReadGameConfig, and faults of the text, found
// while parsing. Parsing comes first for the whole file: the case with -1e309 has an empty
// battleSettings, yet the message is about levels[1] and not about the missing startDelay.
TEST(AssetsTest, EachFaultGivesOneExactMessage) {
    // Lines and columns count from 1: in the malformed case four spaces, the quoted name of 12
    // characters, the colon and a space put the comma at column 19. For the value limit, the root,
    // battleSettings, its two numbers and levels make five; 99995 elements reach 100000, and one
    // more fails at index 99995. In the last case the root is one value and each [0] is two, so
    // array 49999 is value 100000 and its element is the first one too many.
    const FaultCase cases[] = {
        {"missing file", std::nullopt, "data/game_config.json: file not found"},
        {"malformed", "{\n  \"battleSettings\": {\n    \"startDelay\": ,\n",
         "data/game_config.json: malformed JSON at line 3, column 19"},
        {"empty", "", "data/game_config.json: malformed JSON at line 1, column 1"},
        {"root not an object", "[1, 2]", "data/game_config.json: expected an object"},
        {"missing field", R"({"battleSettings": {"maxBots": 3}, "levels": []})",
         "data/game_config.json: battleSettings.startDelay: missing field"},
        {"mistyped number", R"({"battleSettings": {"startDelay": "2", "maxBots": 3}, "levels": []})",
         "data/game_config.json: battleSettings.startDelay: expected a number"},
        {"float for an int", R"({"battleSettings": {"startDelay": 2, "maxBots": 3.5}, "levels": []})",
         "data/game_config.json: battleSettings.maxBots: expected an integer"},
        {"mistyped object", R"({"battleSettings": 4, "levels": []})",
         "data/game_config.json: battleSettings: expected an object"},
        {"mistyped array", R"({"battleSettings": {"startDelay": 2, "maxBots": 3}, "levels": {}})",
         "data/game_config.json: levels: expected an array"},
        {"out of range float", R"({"battleSettings": {"startDelay": 12.5, "maxBots": 3}, "levels": []})",
         "data/game_config.json: battleSettings.startDelay: 12.5 is out of range [0.0, 10.0]"},
        {"out of range int", R"({"battleSettings": {"startDelay": 1, "maxBots": 0}, "levels": []})",
         "data/game_config.json: battleSettings.maxBots: 0 is out of range [1, 20]"},
        {"int beyond 64 bits",
         R"({"battleSettings": {"startDelay": 1, "maxBots": 18446744073709551615}, "levels": []})",
         "data/game_config.json: battleSettings.maxBots: 18446744073709551615 is out of range [1, 20]"},
        {"unknown field",
         R"({"battleSettings": {"startDelay": 1, "maxBots": 2, "startDelya": 1}, "levels": []})",
         "data/game_config.json: battleSettings.startDelya: unknown field"},
        {"unknown root field",
         R"({"battleSettings": {"startDelay": 1, "maxBots": 2}, "levels": [], "extra": 1})",
         "data/game_config.json: extra: unknown field"},
        {"array element",
         R"({"battleSettings": {"startDelay": 1, "maxBots": 2}, "levels": [{"name": "a"}, {"name": 3}]})",
         "data/game_config.json: levels[1].name: expected a string"},
        {"bad vector",
         R"({"battleSettings": {"startDelay": 1, "maxBots": 2}, "levels": [{"name": "a", "spawn": [1]}]})",
         "data/game_config.json: levels[0].spawn: expected [x, y]"},
        {"vector element",
         R"({"battleSettings": {"startDelay": 1, "maxBots": 2}, "levels": [{"name": "a", "spawn": [1, "y"]}]})",
         "data/game_config.json: levels[0].spawn[1]: expected a number"},
        {"bad hex colour",
         R"({"battleSettings": {"startDelay": 1, "maxBots": 2}, "levels": [{"name": "a", "tint": "#12345G"}]})",
         "data/game_config.json: levels[0].tint: expected [r, g, b, a] or \"#RRGGBB\""},
        {"colour out of range",
         R"({"battleSettings": {"startDelay": 1, "maxBots": 2}, "levels": [{"name": "a", "tint": [1, 2, 0, 1]}]})",
         "data/game_config.json: levels[0].tint[1]: 2 is out of range [0.0, 1.0]"},
        {"bool mistyped",
         R"({"battleSettings": {"startDelay": 1, "maxBots": 2}, "levels": [], "tutorial": 1})",
         "data/game_config.json: tutorial: expected true or false"},
        // What the parser itself meets: each is named by the field it happened in.
        {"number too large for a double",
         R"({"battleSettings": {"startDelay": 1e999, "maxBots": 3}, "levels": []})",
         "data/game_config.json: battleSettings.startDelay: number out of range"},
        {"negative overflow in an array", R"({"battleSettings": {}, "levels": [{}, -1e309]})",
         "data/game_config.json: levels[1]: number out of range"},
        {"overflow at the root", "1e400", "data/game_config.json: number out of range"},
        {"duplicate key", R"({"battleSettings": {"startDelay": 1, "maxBots": 3, "startDelay": 9}})",
         "data/game_config.json: battleSettings.startDelay: duplicate key \"startDelay\""},
        {"duplicate root key", R"({"levels": [], "levels": []})",
         "data/game_config.json: levels: duplicate key \"levels\""},
        {"NUL in a string", R"({"battleSettings": {}, "levels": [{"name": "a\u0000b"}]})",
         "data/game_config.json: levels[0].name: text holds a NUL character"},
        {"NUL in a key", R"({"battle\u0000Settings": {}})",
         "data/game_config.json: battle\0Settings: field name holds a NUL character"},
        {"deep nesting", std::string(65, '[') + std::string(65, ']'),
         "data/game_config.json: " + Repeat("[0]", 64) + ": nested deeper than 64 levels"},
        {"invalid UTF-8", "{\"levels\": [\"\xff\"]}",
         "data/game_config.json: malformed JSON at line 1, column 14"},
        {"over the size limit", "[" + std::string(8 * 1024 * 1024, ' ') + "]",
         "data/game_config.json: the file is larger than 8 MB"},
        // 100000 values in all, containers included: five, then the array's elements.
        {"as many values as allowed",
         R"({"battleSettings": {"startDelay": 1, "maxBots": 2}, "levels": [)" + Repeat("0,", 99994) + "0]}",
         "data/game_config.json: levels[0]: expected an object"},
        {"one value too many",
         R"({"battleSettings": {"startDelay": 1, "maxBots": 2}, "levels": [)" + Repeat("0,", 99995) + "0]}",
         "data/game_config.json: levels[99995]: more than 100000 values in one file"},
        {"too many values over many arrays", "[" + Repeat("[0],", 60000) + "[0]]",
         "data/game_config.json: [49999][0]: more than 100000 values in one file"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so that none can find the file written by another.
        TempDir dir;
        if (c.content) dir.Write("game_config.json", *c.content);
        Assets assets(dir.Path());
        try {
            // Loading and reading share one try block, since text faults are thrown by LoadJson
            // and field faults by the reads after it.
            ReadGameConfig(assets.LoadJson("game_config.json"));
            // Reached only when nothing was thrown; without it, a case whose content was accepted
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(AssetsTest, ReadsTypedValuesAndDefaults) {
    TempDir dir;
    dir.Write("levels/one.json", R"({
        "count": 3, "speed": 2.5, "on": true, "name": "One",
        "pos": [1, -2], "where": [1, 2, 3], "hex": "#FF000080", "rgba": [0, 0.5, 1, 1],
        "items": [{"v": 1}, {"v": 2}], "names": ["a", "b"]
    })");
    Assets assets(dir.Path());
    // The name may lead into a subfolder of the data folder.
    JsonReader r = assets.LoadJson("levels/one.json");
    EXPECT_EQ(r.Int("count", 0, 5), 3);
    EXPECT_EQ(r.Float("speed"), 2.5f);
    EXPECT_TRUE(r.Bool("on"));
    EXPECT_EQ(r.String("name"), "One");
    EXPECT_EQ(r.Vec2("pos"), engine::Vector2(1, -2));
    EXPECT_EQ(r.Vec3("where"), engine::Vector3(1, 2, 3));
    // Eight digits carry the alpha in the last two: 80 in hex is 128, so 128 / 255, about 0.502. A
    // colour may also be a list of four numbers, as in the next check.
    EXPECT_EQ(r.Color("hex"), engine::Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(r.Color("rgba"), engine::Color(0, 0.5f, 1, 1));
    std::vector<int> values;
    for (const JsonReader& item : r.Array("items")) {
        values.push_back(item.Int("v"));
        // Each element is an object of its own and is finished on its own.
        item.Finish();
    }
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    std::vector<std::string> names;
    // Elements that are plain values have no field name, so the reader of the element is asked for
    // its own value.
    for (const JsonReader& n : r.Array("names")) names.push_back(n.AsString());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.IntOr("absent", 7), 7);
    EXPECT_EQ(r.FloatOr("absent", 0.5f), 0.5f);
    EXPECT_EQ(r.StringOr("absent", "x"), "x");
    EXPECT_TRUE(r.ArrayOr("absent").empty());
    EXPECT_FALSE(r.OptionalField("absent"));
    // Passes only because each of the ten fields in the file has been read above; dropping one of
    // those reads would make it throw. Asking for the absent field is not counted as a fault.
    EXPECT_NO_THROW(r.Finish());
    // A present but wrong optional field still fails.
    EXPECT_THROW(r.IntOr("name", 1), DataError);
}

TEST(AssetsTest, TextResourcesAreRawBytes) {
    TempDir dir;
    // Holds both kinds of line end, two bytes that are not valid UTF-8 and a NUL, and must come
    // back unchanged, although a JSON file with such bytes would be refused. The NUL is added as a
    // string of length one because a plain literal would be cut off there.
    const std::string bytes = "Bob\r\nAlice\n\xff\xfe" + std::string(1, '\0') + "end";
    dir.Write("bot_names.txt", bytes);
    Assets assets(dir.Path());
    // Text is asked for without its extension: LoadText adds .txt, as the path in the message
    // below also shows.
    EXPECT_EQ(assets.LoadText("bot_names"), bytes);
    try {
        assets.LoadText("nope");
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "data/nope.txt: file not found");
    }
}

TEST(AssetsTest, PathsStayInsideTheDataFolder) {
    TempDir dir;
    dir.Write("data/a.json", "{}");
    // Lies beside the data folder and really exists, so when Exists says no, it is because of the
    // path and not because the file is missing.
    dir.Write("secret.json", "{}");
    Assets assets(dir / "data");
    EXPECT_TRUE(assets.Exists("a.json"));
    EXPECT_FALSE(assets.Exists("../secret.json"));
    // A step up to the parent folder, an absolute path and an empty name.
    for (const char* bad : {"../secret.json", "/etc/passwd", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(assets.LoadJson(bad), DataError);
    }
}

TEST(AssetsTest, LocatePrefersTheEnvironmentThenTheSourceTree) {
    TempDir env, source;
    // Optional, because an unset variable and an empty one must be put back differently. The value
    // is copied into a string, since the pointer from getenv may stop being valid once setenv or
    // unsetenv runs.
    std::optional<std::string> saved;
    if (const char* v = getenv("THRONG_ASSETS")) saved = v;

    // The last argument makes setenv replace a value that is already there. Both folders exist at
    // this point, so the check shows which one is preferred.
    setenv("THRONG_ASSETS", env.Path().c_str(), 1);
    EXPECT_EQ(Assets::Locate(source.Path()), env.Path());

    unsetenv("THRONG_ASSETS");
    EXPECT_EQ(Assets::Locate(source.Path()), source.Path());
    EXPECT_THROW(Assets::Locate(source / "missing"), DataError);

    // A variable that names a missing folder is an error even though the source folder exists.
    // There is no fallback, so a mistyped setting shows up instead of quietly loading other data.
    setenv("THRONG_ASSETS", (env / "missing").c_str(), 1);
    EXPECT_THROW(Assets::Locate(source.Path()), DataError);

    // The environment belongs to the whole process, so tests that run later would otherwise see
    // the changed value. The checks above are EXPECT and not ASSERT, so a failed comparison still
    // lets the test reach this restore.
    if (saved)
        setenv("THRONG_ASSETS", saved->c_str(), 1);
    else
        unsetenv("THRONG_ASSETS");
}

}  // namespace
