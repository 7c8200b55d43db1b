// A reader of the save while the game still has it open (--dump-save beside a running game, or
// after a crash left the log behind) sees what the game committed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sqlite_storage.h"
#include "support/temp_dir.h"

TEST(SaveReader, SeesWhatTheOpenGameCommitted) {
    test_support::TempDir dir;
    auto game = engine::SqliteStorage::Open(dir.Path());
    ASSERT_TRUE(game->Settings().SetInt("Money", 1234));
    std::string error;
    auto reader = engine::SqliteStorage::OpenForReading(dir.Path(), error);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->Settings().GetInt("Money"), 1234);
}
