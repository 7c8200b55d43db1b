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
                                                  "kills", "place", "neutrals", "power"}));
        EXPECT_EQ(j["stage"], static_cast<int>(i) + 1);
    }
    auto summary = nlohmann::ordered_json::parse(l1[4]);
    std::vector<std::string> keys;
    for (auto it = summary.begin(); it != summary.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"stages", "wins", "sim_seconds", "wall_seconds", "speedup",
                                              "peak_rss_mb"}));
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
