// A window opened on a data folder another game holds plays from a copy of the save, says so, and
// leaves the file as it was.
#include <gtest/gtest.h>

#include <string>

#include "app/run_binary.h"
#include "engine/data_dir.h"
#include "engine/sqlite_storage.h"

namespace {

TEST(SecondWindow, PlaysFromACopyWhenAnotherGameHoldsTheSave) {
    test_support::TempDir dir;
    ASSERT_TRUE(engine::SqliteStorage::Open(dir.Path())->Settings().SetInt("CurrentLevel", 9));
    const std::string before = dir.Read("save.db");
    // Held in this process; the game is another one.
    engine::FolderLock first(dir.Path());
    ASSERT_EQ(first.GetState(), engine::FolderLock::State::Held);

    RunResult r = RunThrong(
        {"--screenshot", dir / "shot.png", "--frames", "3", "--size", "180x320", "--data-dir", dir.Path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("error: another game is using this save (" + (dir / "save.db") +
                         "); playing from a copy of it, changes will not be kept"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dir.Read("save.db"), before);
}

}  // namespace
