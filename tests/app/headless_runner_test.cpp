#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace {

struct StagesRun {
    int code;
    std::vector<nlohmann::json> lines;
    std::string err;
};

StagesRun RunStages(int stages, const std::string& result, const std::string& dataDir) {
    AppOptions options;
    options.headless = true;
    options.stages = stages;
    options.forcedResult = result;
    options.dataDir = dataDir;
    std::ostringstream out, err;
    engine::LogCapture log;
    StagesRun run{RunHeadlessStages(options, out, err), {}, err.str()};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) run.lines.push_back(nlohmann::json::parse(line));
    return run;
}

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
    ASSERT_EQ(RunStages(3, "win", dir.Path()).code, 0);
    StagesRun run = RunStages(2, "fail", dir.Path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Field(run, "level"), (std::vector<int>{4, 5}));
    EXPECT_EQ(Field(run, "section"), (std::vector<int>{1, 1}));
}

TEST(HeadlessStages, NoResultChosenIsAnOptionError) {
    test_support::TempDir dir;
    StagesRun run = RunStages(1, "", dir.Path());
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_NE(run.err.find("--result win|fail"), std::string::npos) << run.err;
}

}  // namespace
