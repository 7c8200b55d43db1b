// The local analytics sink: rows in analytics.db beside (not inside) the save, sessions, bound
// parameters for odd text, damaged files, and reading back without writing.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log.h"
#include "services/analytics_store.h"
#include "support/temp_dir.h"

namespace {

using Analytics::AnalyticsStore;
namespace fs = std::filesystem;

// A failed EXPECT here does not stop the calling test, so a failed read returns an empty list
// instead of dereferencing an empty optional; the caller's own size check then fails as well. A
// missing file also reads as empty, but without a failure.
std::vector<Analytics::StoredEvent> ReadBack(const test_support::TempDir& dir) {
    std::string error;
    auto events = AnalyticsStore::ReadAll(dir.Path(), error);
    EXPECT_TRUE(events.has_value()) << error;
    return events ? *events : std::vector<Analytics::StoredEvent>{};
}

TEST(AnalyticsStoreTest, EveryKindOfEventIsAppendedWithItsFields) {
    engine::LogCapture log;
    test_support::TempDir dir;
    {
        // The store lives only inside this block, so its file is closed before ReadBack opens it.
        auto store = AnalyticsStore::Open(dir.Path());
        // A store that fell back to memory would leave no file, and the checks below would have
        // nothing to read.
        ASSERT_TRUE(store->IsPersistent());
        store->Initialize();
        store->SendProgressionEvent(Analytics::ProgressionStatus::Complete, {"Level1", "Place1", "Neutrals3"}, 41);
        store->SendProgressionEvent(Analytics::ProgressionStatus::Start, {"Level2"}, std::nullopt);
        store->SendDesignEvent("RateUs", 5.0);
        store->SendDesignEvent("upgrade: Money", std::nullopt);
        store->SendAdEvent(Analytics::AdAction::RewardReceived, Analytics::AdType::RewardedVideo, "simulated", "win_bar");
    }
    EXPECT_TRUE(fs::exists(dir / "analytics.db"));
    EXPECT_FALSE(fs::exists(dir / "save.db"));
    auto events = ReadBack(dir);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, "progression");
    // Compared as parsed JSON, so spacing and key order do not matter.
    EXPECT_EQ(events[0].fields, nlohmann::json::parse(R"({"status":"complete","parts":["Level1","Place1","Neutrals3"],"score":41})"));
    // A missing score leaves its key out altogether; it is not written as null. The same goes for
    // the value of a design event.
    EXPECT_EQ(events[1].fields, nlohmann::json::parse(R"({"status":"start","parts":["Level2"]})"));
    EXPECT_EQ(events[2].kind, "design");
    EXPECT_EQ(events[2].fields, nlohmann::json::parse(R"({"event":"RateUs","value":5.0})"));
    EXPECT_EQ(events[3].fields, nlohmann::json::parse(R"({"event":"upgrade: Money"})"));
    EXPECT_EQ(events[4].kind, "ad");
    EXPECT_EQ(events[4].fields, nlohmann::json::parse(
                                    R"({"action":"reward_received","type":"rewarded_video","network":"simulated","placement":"win_bar"})"));
    for (const auto& e : events) {
        EXPECT_EQ(e.session, 1);
        // 10 characters of date, the T, 12 of time with milliseconds and the Z: 10 + 1 + 12 + 1 =
        // 24.
        EXPECT_EQ(e.time.size(), 24u) << e.time;  // 2025-01-31T12:00:00.123Z
        EXPECT_EQ(e.time.back(), 'Z');
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST(AnalyticsStoreTest, EachRunIsItsOwnSessionAndEarlierEventsStay) {
    engine::LogCapture log;
    test_support::TempDir dir;
    // Each pass opens and closes the store once, which is what counts as a run: the first gets
    // session 1, the second session 2, in the same file.
    for (int run = 1; run <= 2; ++run) {
        auto store = AnalyticsStore::Open(dir.Path());
        store->SendDesignEvent("RateUs", run);
    }
    auto events = ReadBack(dir);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].session, 1);
    EXPECT_EQ(events[1].session, 2);
}

TEST(AnalyticsStoreTest, TextIsBoundNeverSpliced) {
    engine::LogCapture log;
    test_support::TempDir dir;
    // The quote and parenthesis would end a value spliced into SQL, and the rest would run as a
    // statement. The double quote and the newline also need escaping in the stored JSON. The text
    // must come back unchanged.
    const std::string nasty = "x'); DROP TABLE events; --\"\n";
    {
        auto store = AnalyticsStore::Open(dir.Path());
        store->SendAdEvent(Analytics::AdAction::Show, Analytics::AdType::Interstitial, nasty, nasty);
        store->SendDesignEvent(nasty, std::nullopt);
    }
    auto events = ReadBack(dir);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].fields["placement"], nasty);
    EXPECT_EQ(events[1].fields["event"], nasty);
}

TEST(AnalyticsStoreTest, ADamagedFileIsMovedAsideAndAFreshOneStarted) {
    engine::LogCapture log;
    test_support::TempDir dir;
    // 8192 equal bytes are no database, so Open has to set the file aside before it can record
    // anything.
    dir.Write("analytics.db", std::string(8192, 'z'));
    {
        auto store = AnalyticsStore::Open(dir.Path());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->Record("design", {{"event", "after"}}));
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("was damaged"), std::string::npos);
    int aside = 0;
    // rfind with position 0 can match only at the start of the name, so the fresh analytics.db is
    // not counted.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().filename().string().rfind("analytics.db.damaged-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(ReadBack(dir).size(), 1u);
}

TEST(AnalyticsStoreTest, AnUnusableFolderKeepsTheSessionInMemory) {
    engine::LogCapture log;
    test_support::TempDir dir;
    // A plain file in place of the folder fails for root too, so this case needs no child process,
    // unlike the permission tests below.
    dir.Write("blocker", "a file where the folder should be");
    auto store = AnalyticsStore::Open(dir / "blocker");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->Record("design", {{"event", "kept in memory"}}));
    EXPECT_EQ(log.Errors().size(), 1u);
}

// A data folder that cannot be written is reported by the save: analytics records into memory and
// adds no line of its own. Root writes through any permission, so the child runs as nobody.
TEST(AnalyticsStoreTest, AReadOnlyFolderKeepsEventsInMemoryWithoutALineOfItsOwn) {
    test_support::TempDir dir;
    // Readable and searchable, but nothing can be created in it.
    fs::permissions(dir.Path(), fs::perms(0555));
    // Giving up root cannot be undone, so it happens in a child and the other tests keep their
    // rights.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group. Exit code 126 means that the rights could not be dropped, so nothing was tested.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
        engine::LogCapture log;
        auto store = AnalyticsStore::Open(dir.Path());
        // A failed EXPECT in the child would not reach the parent's results, so each check has its
        // own exit code. _exit runs no destructors, so the child does not clean up the folder the
        // parent still uses.
        if (store->IsPersistent()) _exit(1);
        if (!store->Record("design", {{"event", "kept in memory"}})) _exit(2);
        if (!log.Errors().empty() || !log.Warnings().empty()) _exit(3);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Restored before the ASSERTs below, which may leave the test early, so that the folder can be
    // removed in any case.
    fs::permissions(dir.Path(), fs::perms(0755));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: on disk, 2: not recorded, 3: a line was logged";
    EXPECT_FALSE(fs::exists(dir / "analytics.db"));
}

// A write-protected file in a writable folder: opened for reading only, so it takes no exclusive
// lock, and the session records into memory with one line saying why; the file keeps its events.
TEST(AnalyticsStoreTest, AWriteProtectedFileIsLeftAsItIsAndTheSessionKeptInMemory) {
    test_support::TempDir dir;
    {
        engine::LogCapture log;
        // The temporary store is destroyed at the end of this statement, so the file is complete
        // and closed before its permissions change.
        AnalyticsStore::Open(dir.Path())->SendDesignEvent("kept", std::nullopt);
    }
    // Open to the unprivileged child as well. Only the file itself is protected, which sets this
    // case apart from the read-only folder.
    fs::permissions(dir.Path(), fs::perms(0777));
    fs::permissions(dir / "analytics.db", fs::perms(0444));
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
        engine::LogCapture log;
        auto store = AnalyticsStore::Open(dir.Path());
        if (store->IsPersistent()) _exit(1);
        if (!store->Record("design", {{"event", "kept in memory"}})) _exit(2);
        // Exactly one error, and it must name the cause; the read-only folder above expects none.
        if (log.Errors().size() != 1 || log.Errors()[0].find("readonly") == std::string::npos) _exit(3);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    fs::permissions(dir.Path(), fs::perms(0755));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: on disk, 2: not recorded, 3: not one line saying why";
    auto events = ReadBack(dir);
    // Only the event from before the protection: what the child recorded stayed in its memory.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].fields["event"], "kept");
}

TEST(AnalyticsStoreTest, ReadingAMissingFileFindsNothingAndCreatesNothing) {
    test_support::TempDir dir;
    // ReadBack itself expects a result, so this also checks that a missing file is a successful
    // read of nothing and not an error.
    EXPECT_TRUE(ReadBack(dir).empty());
    EXPECT_FALSE(fs::exists(dir / "analytics.db"));

    dir.Write("analytics.db", "not a database at all, not even close to one........................");
    std::string error;
    // A file that exists but is no database is an error, with no list at all and a message that
    // names the file.
    EXPECT_FALSE(AnalyticsStore::ReadAll(dir.Path(), error).has_value());
    EXPECT_NE(error.find("analytics.db"), std::string::npos);
}

}  // namespace
