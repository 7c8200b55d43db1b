// build/throng --headless --stages N as a user runs it: one JSON line per stage and a summary, the
// same lines for the same seed, and a stuck stage reported as a timeout with exit code 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_binary.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(HeadlessMatchBinary, SameSeedSameLinesAndASummaryAtTheEnd) {
    test_support::TempDir a, b;
    const std::vector<std::string> args{"--headless", "--stages", "4", "--seed", "11"};
    auto withDir = [&](const std::string& dir) {
        std::vector<std::string> v = args;
        v.push_back("--data-dir");
        v.push_back(dir);
        return v;
    };
    RunResult first = RunThrong(withDir(a.Path()));
    RunResult second = RunThrong(withDir(b.Path()));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    std::vector<std::string> l1 = Lines(first.out), l2 = Lines(second.out);
    ASSERT_EQ(l1.size(), 5u) << first.out;
    ASSERT_EQ(l2.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(l1[i], l2[i]) << "stage lines repeat byte for byte";
        auto j = nlohmann::ordered_json::parse(l1[i]);
        std::vector<std::string> keys;
        for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"stage", "level", "section", "result", "seconds", "frames",
                                                  "kills", "place", "neutrals", "power", "bot_power",
                                                  "rating", "money", "reward", "upgrades"}));
        EXPECT_EQ(j["stage"], static_cast<int>(i) + 1);
    }
    auto summary = nlohmann::ordered_json::parse(l1[4]);
    std::vector<std::string> keys;
    for (auto it = summary.begin(); it != summary.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"stages", "wins", "money_earned", "sim_seconds", "wall_seconds",
                                              "speedup", "peak_rss_mb"}));
    EXPECT_EQ(summary["stages"], 4);
    EXPECT_GT(summary["sim_seconds"].get<double>(), 0);
}

TEST(HeadlessMatchBinary, AStageThatNeverEndsIsATimeout) {
    test_support::TempDir save, assets;
    const std::string data = assets / "data";
    std::filesystem::copy(THRONG_SOURCE_DATA_DIR, data, std::filesystem::copy_options::recursive);
    // The scene's own level in place of the catalogue, with nobody to beat and no zone: the match
    // cannot end. (A tutorial level like it is refused at load.)
    std::ofstream(data + "/levels/test_level.json")
        << R"({"name": "Empty", "arenaSize": [24, 32], "spawnPoints": [[0, 0]], "spawner": {"enemyCount": 1}})";
    std::ofstream(data + "/main_scene.json")
        << R"({"SpawnLevelsFromContainer": false, "testLevel": "levels/test_level.json"})";
    RunResult r =
        RunThrong({"--headless", "--stages", "1", "--data-dir", save.Path()}, {"THRONG_ASSETS=" + data});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    auto j = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(j["result"], "timeout");
    EXPECT_EQ(j["frames"], 36000);
    EXPECT_EQ(j["seconds"], 600.0);
}

}  // namespace

namespace {

// The settings value of `key` in --dump-save's output ("key" int value), or -1.
long long DumpedInt(const std::string& dump, const std::string& key) {
    const std::string prefix = "\"" + key + "\" int ";
    for (const std::string& line : Lines(dump))
        if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size()));
    return -1;
}

// Ten stages played through every screen by the autopilot: the tutorial's performance tab, the
// rating tab and leaderboard, the reward bar, the rate-us prompt. What the stage lines report is
// what the save holds.
TEST(HeadlessMatchBinary, TenStagesThroughTheResultsLeaveTheRatingAndMoneyTheLinesReport) {
    test_support::TempDir save;
    RunResult run = RunThrong({"--headless", "--stages", "10", "--seed", "7", "--data-dir", save.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 11u) << run.out;

    long long rating = 0, money = 0, earned = 0;
    int levels[3] = {0, 0, 0};  // speed, radius, start
    bool reachedLevelFour = false;
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(lines[i]);
        auto j = nlohmann::json::parse(lines[i]);
        const long long gained = j["rating"].get<long long>() - rating;
        const long long reward = j["reward"].get<long long>();
        // Before the match the money buys upgrade levels (10 + 30 x level each) and maybe a colour or
        // a skin; on the results it grows by the reward.
        long long upgradeCost = 0;
        const char* names[3] = {"speed", "radius", "start"};
        for (int u = 0; u < 3; ++u) {
            const int now = j["upgrades"][names[u]].get<int>();
            EXPECT_GE(now, levels[u]);
            for (int l = levels[u]; l < now; ++l) upgradeCost += 10 + 30LL * l;
            levels[u] = now;
        }
        const long long spent = money + reward - j["money"].get<long long>();
        EXPECT_GE(spent, upgradeCost) << "the money paid for what was bought, and grew by the reward";
        EXPECT_EQ(gained % 10, 0);
        EXPECT_GE(gained, 0);
        EXPECT_LE(gained, 90);
        if (j["section"] == 0) {
            EXPECT_EQ(gained, 0) << "no rating in the tutorial";
        } else if (gained > 0) {
            EXPECT_EQ(reward % gained, 0) << "the money is the rating gain, maybe multiplied";
            EXPECT_LE(reward / gained, 5);
        }
        if (j["result"] == "win") {
            EXPECT_EQ(reward % 90, 0);
            EXPECT_GE(reward, 90);
        }
        rating = j["rating"].get<long long>();
        money = j["money"].get<long long>();
        earned += reward;
        reachedLevelFour = reachedLevelFour || j["level"].get<int>() >= 5;
    }
    auto summary = nlohmann::json::parse(lines[10]);
    EXPECT_EQ(summary["money_earned"].get<long long>(), earned);
    EXPECT_LE(money, earned) << "a new save starts with no money";

    RunResult dump = RunThrong({"--data-dir", save.Path(), "--dump-save"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(DumpedInt(dump.out, "Rating"), rating) << dump.out;
    EXPECT_EQ(DumpedInt(dump.out, "Money"), money) << dump.out;
    ASSERT_TRUE(reachedLevelFour) << "the prompt comes at the results of stored level 4";
    EXPECT_EQ(DumpedInt(dump.out, "RateUsWasShowed"), 1) << dump.out;
}

}  // namespace
