// A reader of the save (--dump-save) never reads stale values: beside a running game, whose latest
// writes live in a log only the game can read while it has the file locked, it refuses and says why;
// after the game closes, or after it was killed and left its log behind, it reads every committed
// write, and it creates nothing beside the file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/sqlite_storage.h"
#include "support/temp_dir.h"

namespace {

std::set<std::string> Files(const test_support::TempDir& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.insert(e.path().filename());
    return names;
}

TEST(SaveReader, RefusesBesideTheRunningGameInsteadOfReadingStaleValues) {
    test_support::TempDir dir;
    auto game = engine::SqliteStorage::Open(dir.Path());
    ASSERT_TRUE(game->Settings().SetInt("Money", 1234));
    std::string error;
    auto reader = engine::SqliteStorage::OpenForReading(dir.Path(), error);
    // Reading the main file alone would give a save without the game's latest writes.
    EXPECT_FALSE(reader);
    EXPECT_EQ(error, "cannot read " + (dir / "save.db") +
                         " (it is in use by a running game; close the game to read it)");
    // The game is not disturbed.
    ASSERT_TRUE(game->Settings().SetInt("Money", 1235));
    game.reset();
    reader = engine::SqliteStorage::OpenForReading(dir.Path(), error);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->Settings().GetInt("Money"), 1235);
}

TEST(SaveReader, ReadsTheLogAKilledGameLeftWithoutWritingBesideIt) {
    test_support::TempDir dir;
    engine::SqliteStorage::Open(dir.Path()).reset();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        auto s = engine::SqliteStorage::Open(dir.Path());
        for (int i = 0; i < 50; ++i)
            if (!s->Settings().SetInt("k" + std::to_string(i), i)) _exit(3);
        char done = 1;
        if (write(fds[1], &done, 1) != 1) _exit(4);
        pause();
        _exit(0);
    }
    close(fds[1]);
    char done = 0;
    ASSERT_EQ(read(fds[0], &done, 1), 1);
    close(fds[0]);
    {
        // Still running: refused.
        std::string error;
        EXPECT_FALSE(engine::SqliteStorage::OpenForReading(dir.Path(), error));
        EXPECT_NE(error.find("in use by a running game"), std::string::npos) << error;
    }
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(dir.Read("save.db-wal").size() > 0) << "the writes are in the log alone";
    const std::set<std::string> before = Files(dir);

    std::string error;
    auto reader = engine::SqliteStorage::OpenForReading(dir.Path(), error);
    ASSERT_TRUE(reader) << error;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(reader->Settings().GetInt("k" + std::to_string(i)), i) << i;
    EXPECT_FALSE(reader->Settings().SetInt("k0", 7)) << "a reader writes nothing";
    reader.reset();
    EXPECT_EQ(Files(dir), before);
}

}  // namespace
