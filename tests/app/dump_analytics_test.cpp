// --dump-analytics: one JSON object per recorded event, nothing for a fresh folder, 1 for a file
// that cannot be read. Beside a running game, whose latest events live in a log only the game can
// read while it holds the file, it refuses and says why; after the game closes, or after it was
// killed and left its log behind, it prints every committed event and creates nothing beside it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "app/dump_analytics.h"
#include "engine/log.h"
#include "services/analytics_store.h"
#include "support/temp_dir.h"

namespace {

// A set, because the order in which a folder lists its entries is not fixed and two listings are
// compared with each other.
std::set<std::string> Files(const test_support::TempDir& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.insert(e.path().filename());
    return names;
}

// Returns the dumped events and hands the exit code back through rc. A line that is not JSON makes
// parse throw, so stray text in the output fails the test.
std::vector<nlohmann::json> DumpedLines(const std::string& dataDir, int& rc) {
    std::ostringstream out;
    rc = DumpAnalytics(dataDir, out);
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> parsed;
    for (std::string line; std::getline(lines, line);) parsed.push_back(nlohmann::json::parse(line));
    return parsed;
}

TEST(DumpAnalyticsTest, PrintsEveryEventAsAJsonLine) {
    engine::LogCapture log;
    test_support::TempDir dir;
    {
        // The store lives in a block of its own so that it is closed before the dump, which
        // refuses a file still in use.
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
    // The store is a temporary and closes at the end of this statement, before the dump starts.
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
    // A page of plain letters is no database, which separates an unreadable file from a missing
    // one: exit code 1 here, 0 above.
    dir.Write("analytics.db", std::string(4096, 'x'));
    EXPECT_EQ(DumpAnalytics(dir.Path(), out), 1);
    EXPECT_EQ(out.str(), "");
    // The log covers both dumps, so a single error also shows that the fresh folder was not
    // reported as a fault.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(DumpAnalyticsTest, RefusesBesideTheRunningGameInsteadOfPrintingStaleEvents) {
    // A shared-memory index an earlier version left behind must not lead to the file alone.
    for (const bool leftoverIndex : {false, true}) {
        SCOPED_TRACE(leftoverIndex ? "with a leftover index" : "no side files");
        engine::LogCapture log;
        test_support::TempDir dir;
        // Written before the store opens, so that the game starts with the old index already
        // beside its file.
        if (leftoverIndex) dir.Write("analytics.db-shm", std::string(32768, '\0'));
        auto game = Analytics::AnalyticsStore::Open(dir.Path());
        ASSERT_TRUE(game->Record("design", {{"event", "first"}}));
        // Checked just for the folder that began without an index, as the planted file would be
        // found in the other case.
        if (!leftoverIndex) {
            EXPECT_FALSE(std::filesystem::exists(dir / "analytics.db-shm"));
        }
        int rc = 0;
        EXPECT_TRUE(DumpedLines(dir.Path(), rc).empty());
        EXPECT_EQ(rc, 1);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("cannot read " + (dir / "analytics.db") +
                                       " (it is in use by a running game; close the game to read it)"),
                  std::string::npos)
            << log.Errors()[0];
        // The game is not disturbed.
        EXPECT_TRUE(game->Record("design", {{"event", "second"}}));
        // Closing the store releases the file, and the same dump now finds both events.
        game.reset();
        auto lines = DumpedLines(dir.Path(), rc);
        EXPECT_EQ(rc, 0);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1]["fields"]["event"], "second");
    }
}

TEST(DumpAnalyticsTest, PrintsTheEventsAKilledGameLeftInItsLogWithoutWritingBesideIt) {
    engine::LogCapture log;
    test_support::TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // A real process is needed here: killing it runs no destructors, so the store is never closed
    // in an orderly way and its log stays behind.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        auto store = Analytics::AnalyticsStore::Open(dir.Path());
        // Failures leave through _exit with a code of their own, since the child must not return
        // into the test runner or run the parent's cleanup.
        for (int i = 0; i < 50; ++i)
            if (!store->Record("design", {{"event", "e" + std::to_string(i)}})) _exit(3);
        char done = 1;
        if (write(fds[1], &done, 1) != 1) _exit(4);
        // Keeps the store open until the parent kills the process.
        pause();
        _exit(0);
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 and fail
    // the check; left open, it would block the read for good.
    close(fds[1]);
    char done = 0;
    ASSERT_EQ(read(fds[0], &done, 1), 1);
    close(fds[0]);
    int rc = 0;
    EXPECT_TRUE(DumpedLines(dir.Path(), rc).empty()) << "still running";
    EXPECT_EQ(rc, 1);
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure that it is gone, and its hold on the file with it, before
    // the next dump.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // If the log were empty, the dump below would prove nothing about reading it.
    ASSERT_FALSE(dir.Read("analytics.db-wal").empty()) << "the events are in the log alone";
    const std::set<std::string> before = Files(dir);

    auto lines = DumpedLines(dir.Path(), rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(lines.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(lines[i]["fields"]["event"], "e" + std::to_string(i)) << i;
    // Compares the names of the files, so a side file created or removed by the dump would show.
    EXPECT_EQ(Files(dir), before);
}

}  // namespace
