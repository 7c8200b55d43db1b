/*
 * Starts the game as a separate process with chosen flags and judges it by its exit code, its two
 * output streams and the files it leaves behind. A refused option gives exit code 2 with the
 * reason and the usage on stderr. The picture tests go through TakeShots, which plays one seeded
 * save and gives each run its own copy. The data tests point the game at an altered copy of its
 * data folder through THRONG_ASSETS.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_binary.h"

TEST(CommandLine, HelpPrintsUsageAndSucceeds) {
    RunResult r = RunThrong({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("usage: throng"), std::string::npos);
}

TEST(CommandLine, BadFlagsPrintUsageToStderrAndExit2) {
    struct Case {
        // Holds at least one argument, since the first one labels a failed exit code check.
        std::vector<std::string> args;
        std::string message;
    };
    // A message is looked for as a substring of stderr, so a row may hold just the start of the
    // text. Some rows are valid flags in a combination that is refused, such as --headless with
    // --cheats.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a count"},
        {{"--frames", "ten"}, "--frames: expected a whole number"},
        {{"--frames", "-1"}, "--frames: expected a whole number"},
        {{"--result", "draw"}, "--result: expected win or fail"},
        {{"--ads-fill", "1.5"}, "--ads-fill: expected a number from 0 to 1"},
        {{"--size", "10x10"}, "--size: expected WxH"},
        {{"--headless", "--cheats"}, "--cheats: the cheat menu needs the window"},
        {{"--record", "m", "--result", "win"}, "--record: a forced --result"},
        {{"--screen", "pause"}, "--screen: only with --screenshot"},
        {{"--screen", "skins"}, "--screen: only with --screenshot"},
        {{"--screenshot", "s.png", "--screen", "shop"},
         "--screen: expected pause, skins or performance, got 'shop'"},
        {{"--headless", "--record", "m.replay"}, "--record: needs --stages N"},
        {{"--headless", "--stages", "1", "--result", "win", "--record", "m"}, "--record: a forced --result"},
        {{"--headless", "--replay", "m", "--stages", "2"}, "--replay: the replay brings its own stage"},
        {{"--headless", "--replay", "m", "--record", "n"}, "--record and --replay: one at a time"},
        {{"--headless", "--replay", ""}, "--replay: empty file name"},
        {{"--replay", "m", "--demo"}, "--replay: the recorded input plays the match"},
        {{"--replay", "m", "--cheats"}, "--replay: the recorded input plays the match"},
        {{"--replay", "m", "--size", "600x800"}, "--replay: the replay brings its own stage"},
        {{"--share-url", "ftp://example.org/"}, "--share-url: expected an http:// or https:// address"},
        {{"--share-url", "https://example.org/a b"}, "--share-url: expected an http:// or https:// address"},
    };
    for (const auto& c : cases) {
        RunResult r = RunThrong(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: throng"), std::string::npos);
        // Usage asked for with --help goes to stdout; after a refusal stdout has to stay empty.
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CommandLine, HeadlessFramesRunsAnEmptySceneAndExitsZero) {
    test_support::TempDir dir;
    RunResult r = RunThrong({"--headless", "--frames", "120", "--data-dir", dir.Path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"frames\":120"), std::string::npos) << r.out;
}

namespace {

// A picture of the flags' run on a copy of a save that four seeded stages left, with the run's log.
struct Shot {
    std::string png, log;
};
// Plays the save once and copies it for every run, so that two shots differ by their flags and not
// by what an earlier run changed in the save. The results come back in the order of the runs.
std::vector<Shot> TakeShots(const std::vector<std::vector<std::string>>& runs) {
    test_support::TempDir seed;
    RunResult s = RunThrong({"--headless", "--stages", "4", "--seed", "3", "--data-dir", seed.Path()});
    EXPECT_EQ(s.exitCode, 0) << s.err;
    std::vector<Shot> shots;
    for (const auto& flags : runs) {
        test_support::TempDir dir;
        std::filesystem::copy(seed.Path(), dir.Path(), std::filesystem::copy_options::recursive);
        // The seed and the picture size are the same for all runs, which makes comparing the
        // pictures byte for byte meaningful.
        std::vector<std::string> args = {"--screenshot", dir / "shot.png", "--size", "270x480", "--seed", "3",
                                         "--data-dir",   dir.Path()};
        args.insert(args.end(), flags.begin(), flags.end());
        RunResult r = RunThrong(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Both files are read into strings here, as the run's folder ends with this pass of the
        // loop.
        shots.push_back({dir.Read("shot.png"), dir.Read("throng.log")});
    }
    return shots;
}

// The search goes on one character after the start of a hit, so overlapping hits count: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// --screen opens its panel for the picture: the shop's skins change the start screen's picture...
TEST(CommandLine, ScreenSkinsOpensTheShopsSkinsInTheScreenshot) {
    const std::vector<Shot> shots = TakeShots({{"--frames", "60"}, {"--frames", "60", "--screen", "skins"}});
    ASSERT_EQ(shots.size(), 2u);
    // Two pictures could also differ because the first is empty, so that is ruled out before they
    // are compared.
    ASSERT_FALSE(shots[0].png.empty());
    EXPECT_NE(shots[1].png, shots[0].png) << "the skins tab is on the picture";
}

// ...and the won results' performance tab offers its reward (the log says so), the rating tab not.
TEST(CommandLine, ScreenPerformanceShowsThePerformanceTabInTheScreenshot) {
    const std::vector<Shot> shots =
        TakeShots({{"--frames", "200", "--result", "win"},
                   {"--frames", "200", "--result", "win", "--screen", "performance"}});
    ASSERT_EQ(shots.size(), 2u);
    const char* offer = "Reward offer: win_bar";
    // The plain run's own count is the base, so offers that both runs log cancel out and exactly
    // one more is left for the opened tab.
    EXPECT_EQ(Count(shots[1].log, offer), Count(shots[0].log, offer) + 1) << shots[1].log;
}

// A faulty data file stops start-up with one line naming the file and the field, and exit code 2;
// the player's save is left alone.
TEST(CommandLine, FaultyDataFileStopsStartUpWithOneLineAndExit2) {
    test_support::TempDir assets, data;
    // The whole data folder is copied first, which leaves the file written next as the single
    // difference from the shipped data.
    std::filesystem::copy(THRONG_SOURCE_DATA_DIR, assets.Path(), std::filesystem::copy_options::recursive);
    assets.Write("game_config.json", R"({"battleZoneSettings": 7})");
    // A run on the shipped data makes the save that the faulty runs must leave untouched; it gets
    // no THRONG_ASSETS argument here.
    RunResult seed = RunThrong({"--headless", "--stages", "1", "--result", "win", "--data-dir", data.Path()});
    ASSERT_EQ(seed.exitCode, 0) << seed.err;
    const std::string saveBefore = data.Read("save.db");

    // Headless play and the screenshot are separate ways into the game, and both have to stop at
    // the same fault. They share the data folder, so the save is compared once after both.
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--stages", "1", "--data-dir", data.Path()},
        {"--screenshot", data / "shot.png", "--frames", "1", "--data-dir", data.Path()},
    };
    for (const auto& args : runs) {
        RunResult r = RunThrong(args, {"THRONG_ASSETS=" + assets.Path()});
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.err.find("data/game_config.json: battleZoneSettings: "), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(data.Read("save.db"), saveBefore);
}

namespace {

// The results screens' data is read at start-up too: a fault there stops the game before it runs.
TEST(CommandLine, FaultyResultsScreenDataStopsStartUpWithExit2) {
    test_support::TempDir assets, data;
    std::filesystem::copy(THRONG_SOURCE_DATA_DIR, assets.Path(), std::filesystem::copy_options::recursive);
    std::string text = assets.Read("ui/results.json");
    const std::string from = "\"stickers\":";
    const size_t at = text.find(from);
    // A renamed key in the shipped file ends the test here; replacing at npos would throw instead.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), "\"stickerz\":");
    assets.Write("ui/results.json", text);
    RunResult r = RunThrong({"--headless", "--stages", "1", "--data-dir", data.Path()},
                            {"THRONG_ASSETS=" + assets.Path()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // The error names the key the game expects, not the misspelt one that stands in the file.
    EXPECT_NE(r.err.find("data/ui/results.json: stickers: "), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
