/*
 * Runs headless stages inside the test process and checks the JSON lines they print: which level
 * each stage plays, how wins and losses move it, what the autopilot buys, and how stored levels at
 * the ends of int behave. RunStages builds the options, calls RunHeadlessStages and sorts its
 * output into stage lines and a summary, from which Field takes one column. Progress passes from
 * run to run through the save in a temporary folder. A test that needs a later starting point
 * therefore plays earlier stages on that folder or writes a setting first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/log.h"
#include "engine/sqlite_storage.h"
#include "engine/storage.h"
#include "support/temp_dir.h"

namespace {

struct StagesRun {
    int code;
    std::vector<nlohmann::json> lines;  // one per stage
    nlohmann::json summary;             // the last line
    std::string err;
};

StagesRun RunStages(int stages, const std::string& result, const std::string& dataDir) {
    AppOptions options;
    options.headless = true;
    options.stages = stages;
    // Any text other than win or fail, the empty string included, leaves the result to the match
    // itself.
    options.forcedResult = result == "win"    ? ForcedResult::Win
                           : result == "fail" ? ForcedResult::Fail
                                              : ForcedResult::None;
    options.dataDir = dataDir;
    std::ostringstream out, err;
    engine::LogCapture log;
    // Braced initialisers are evaluated left to right, so the stages have finished writing before
    // err.str() is read. A call with parentheses would not promise that order.
    StagesRun run{RunHeadlessStages(options, out, err), {}, {}, err.str()};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        // The summary has the key "stages" but not "stage", so this one key tells the two kinds of
        // line apart. A line that is not JSON throws in parse and fails the test.
        if (j.contains("stage"))
            run.lines.push_back(j);
        else
            run.summary = j;
    }
    return run;
}

// The key must be present in each stage line, since reading a missing key from a const JSON object
// is undefined. The values come back in the order the stages were played.
std::vector<int> Field(const StagesRun& run, const char* key) {
    std::vector<int> v;
    for (const auto& l : run.lines) v.push_back(l[key].get<int>());
    return v;
}

TEST(HeadlessStages, WinsWalkTheCatalogueAndTheStoredLevelCarriesOver) {
    test_support::TempDir dir;
    StagesRun run = RunStages(5, "win", dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Field(run, "stage"), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Field(run, "level"), (std::vector<int>{1, 2, 3, 4, 5}));
    // Levels 1 to 3 are the tutorial, section 0; level 4 opens section 1. The tests below rely on
    // three wins being enough to leave the tutorial.
    EXPECT_EQ(Field(run, "section"), (std::vector<int>{0, 0, 0, 1, 1}));
    for (const auto& l : run.lines) EXPECT_EQ(l["result"], "win");

    // A second run on the same save continues where the first stopped.
    StagesRun again = RunStages(1, "win", dir.Path());
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(Field(again, "level"), (std::vector<int>{6}));
}

TEST(HeadlessStages, ATutorialLossPlaysTheSameLevelAgain) {
    test_support::TempDir dir;
    StagesRun run = RunStages(3, "fail", dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Field(run, "level"), (std::vector<int>{1, 1, 1}));
    for (const auto& l : run.lines) EXPECT_EQ(l["result"], "fail");
}

TEST(HeadlessStages, ALossOutsideTheTutorialAdvances) {
    test_support::TempDir dir;
    // Three forced wins on the same save put the next run at level 4, the first one where a loss
    // moves on.
    ASSERT_EQ(RunStages(3, "win", dir.Path()).code, 0);
    StagesRun run = RunStages(2, "fail", dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Field(run, "level"), (std::vector<int>{4, 5}));
    EXPECT_EQ(Field(run, "section"), (std::vector<int>{1, 1}));
}

TEST(HeadlessStages, WithoutAForcedResultTheAutopilotPlaysTheMatch) {
    test_support::TempDir dir;
    StagesRun run = RunStages(1, "", dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    const nlohmann::json& l = run.lines[0];
    std::vector<std::string> keys;
    for (auto it = l.begin(); it != l.end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"bot_power", "frames", "kills", "level", "money", "neutrals",
                                              "place", "power", "rating", "result", "reward", "seconds",
                                              "section", "stage", "upgrades"}));
    EXPECT_GE(l["bot_power"].get<int>(), 0);
    for (const char* upgrade : {"speed", "radius", "start"}) EXPECT_GE(l["upgrades"][upgrade].get<int>(), 0);
    EXPECT_TRUE(l["result"] == "win" || l["result"] == "fail") << l.dump();
    EXPECT_GT(l["frames"].get<int>(), 60) << "a real match, not an instant end";
    // The simulation runs at 60 frames a second, so 3000 frames must report 50 seconds; the margin
    // allows for rounding in the printed value.
    EXPECT_NEAR(l["seconds"].get<double>(), l["frames"].get<int>() / 60.0, 0.01);
    EXPECT_GE(l["place"].get<int>(), 1);
    EXPECT_GT(l["neutrals"].get<int>(), 0) << "the autopilot collects pickups";
    if (l["result"] == "win") {
        EXPECT_EQ(l["place"], 1);
        EXPECT_EQ(l["bot_power"], 0) << "a win removes every bot";
    } else {
        EXPECT_GT(l["bot_power"].get<int>(), 0) << "a loss leaves a bot standing";
    }
    EXPECT_EQ(run.summary["stages"], 1);
    // With a single stage, the summary's totals can be worked out from that stage's line alone.
    EXPECT_EQ(run.summary["wins"], l["result"] == "win" ? 1 : 0);
    EXPECT_EQ(run.summary["money_earned"], l["reward"]);
    EXPECT_TRUE(run.summary.contains("speedup"));
    EXPECT_TRUE(run.summary.contains("peak_rss_mb"));
}

}  // namespace

namespace {

TEST(HeadlessStages, TheAutopilotBuysTheCheapestUpgradeWhileTheMoneyCoversIt) {
    test_support::TempDir dir;
    ASSERT_EQ(RunStages(3, "win", dir.Path()).code, 0);  // past the tutorial, which has no shop
    engine::Storage::Open(dir.Path());
    // Replaces whatever the three wins earned, so the shopping starts from exactly 100. The store
    // is closed again before RunStages works on the same folder.
    engine::Storage::Settings().SetInt("Money", 100);
    engine::Storage::Close();
    StagesRun run = RunStages(1, "win", dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    // 10 + 10 + 10, then 40 for speed (ties go to speed) = 70 of the 100; the next level costs 40.
    // Nothing in the visual shop costs 100 or less that is not owned already.
    EXPECT_EQ(run.lines[0]["upgrades"], (nlohmann::json{{"speed", 2}, {"radius", 1}, {"start", 1}}));
}

}  // namespace
// A save edited to the ends of int: the match, the level walk and the band report stay defined (this
// binary stops on any overflow), and a level below zero plays from the first with one warning.
TEST(HeadlessStages, StoredLevelsAtTheIntLimitsPlayAndReport) {
    // The stored level counts from 0 and the printed level from 1. The band is the start of a line
    // in the report on the error stream.
    struct Case {
        int stored;
        int level;
        const char* band;
    };
    // A stored INT_MAX - 1 prints as INT_MAX, and a stored INT_MAX stays there because one more
    // would overflow. Bands are 20 levels wide: the last starts at 20 x 107374182 + 1 = 2147483641
    // and is cut short at INT_MAX.
    const Case cases[] = {
        {INT_MAX, INT_MAX, "levels 2147483641-2147483647: "},
        {INT_MAX - 1, INT_MAX, "levels 2147483641-2147483647: "},
        {INT_MIN, 1, "levels 1-20: "},
        {-5, 1, "levels 1-20: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        test_support::TempDir dir;
        ASSERT_TRUE(engine::SqliteStorage::Open(dir.Path())->Settings().SetInt("CurrentLevel", c.stored));
        engine::LogCapture log;
        // The matches are really played, so the second stage's level depends on who won the first;
        // only the first line's level is checked below.
        StagesRun run = RunStages(2, "", dir.Path());
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 2u);
        EXPECT_EQ(run.lines[0]["level"], c.level);
        EXPECT_NE(run.err.find(c.band), std::string::npos) << run.err;
        int belowZero = 0;
        // Each comparison adds 0 or 1, so this counts the matching warnings over both stages.
        for (const std::string& w : log.Warnings()) belowZero += w.find("is below 0") != std::string::npos;
        EXPECT_EQ(belowZero, c.stored < 0 ? 1 : 0) << "one warning, not one per read";
    }
}

TEST(HeadlessStages, AWinFromALevelBelowZeroGoesOnToTheSecond) {
    test_support::TempDir dir;
    ASSERT_TRUE(engine::SqliteStorage::Open(dir.Path())->Settings().SetInt("CurrentLevel", -5));
    StagesRun run = RunStages(2, "win", dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    // The win counts from the first level, not from -5. Adding one to the stored value would give
    // -4, and level 1 would be played again.
    EXPECT_EQ(Field(run, "level"), (std::vector<int>{1, 2}));
}
