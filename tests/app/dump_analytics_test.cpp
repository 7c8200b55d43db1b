// --dump-analytics: one JSON object per recorded event, nothing for a fresh folder, 1 for a file
// that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/dump_analytics.h"
#include "engine/log.h"
#include "services/analytics_store.h"
#include "support/temp_dir.h"

namespace {

TEST(DumpAnalyticsTest, PrintsEveryEventAsAJsonLine) {
    engine::LogCapture log;
    test_support::TempDir dir;
    {
        auto store = Analytics::AnalyticsStore::Open(dir.Path());
        store->SendProgressionEvent(Analytics::ProgressionStatus::Start, {"Level1"}, std::nullopt);
        store->SendAdEvent(Analytics::AdAction::Show, Analytics::AdType::Banner, "simulated", "GameStart");
    }
    std::ostringstream out;
    EXPECT_EQ(DumpAnalytics(dir.Path(), out), 0);
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> parsed;
    for (std::string line; std::getline(lines, line);) parsed.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0]["id"], 1);
    EXPECT_EQ(parsed[0]["session"], 1);
    EXPECT_EQ(parsed[0]["kind"], "progression");
    EXPECT_EQ(parsed[0]["fields"]["parts"], nlohmann::json::array({"Level1"}));
    EXPECT_EQ(parsed[1]["kind"], "ad");
    EXPECT_EQ(parsed[1]["fields"]["type"], "banner");
    EXPECT_TRUE(parsed[1]["time"].is_string());
}

TEST(DumpAnalyticsTest, LeavesNoSideFilesBehind) {
    engine::LogCapture log;
    test_support::TempDir dir;
    Analytics::AnalyticsStore::Open(dir.Path())
        ->SendProgressionEvent(Analytics::ProgressionStatus::Start, {"Level1"}, std::nullopt);
    std::ostringstream out;
    EXPECT_EQ(DumpAnalytics(dir.Path(), out), 0);
    EXPECT_FALSE(out.str().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.db-wal"));
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.db-shm"));
}

TEST(DumpAnalyticsTest, FreshFolderAndUnreadableFile) {
    engine::LogCapture log;
    test_support::TempDir dir;
    std::ostringstream out;
    EXPECT_EQ(DumpAnalytics(dir.Path(), out), 0);
    EXPECT_EQ(out.str(), "");
    dir.Write("analytics.db", std::string(4096, 'x'));
    EXPECT_EQ(DumpAnalytics(dir.Path(), out), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
