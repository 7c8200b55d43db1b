/*
 * Stores small numbered matches through a ReplayArchive in a temporary folder and checks which
 * files are left. One test reads the file names back as a set, so directory order does not matter,
 * then opens a second archive on the same folder to see the numbering go on. The other blocks the
 * folder and checks the return values and the log.
 */
#include "app/replay_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/log.h"
#include "support/temp_dir.h"

namespace {

std::set<std::string> Files(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The stage doubles as the match number, so a decoded file tells which Store call wrote it.
engine::Replay Match(uint32_t stage) {
    engine::Replay r;
    r.stage = stage;
    r.screenWidth = r.screenHeight = 100;
    r.stick = {0, 1, 1};
    return r;
}

TEST(ReplayArchive, KeepsTheLastMatchAndTheWonOnesOfTheLastTwenty) {
    test_support::TempDir dir;
    ReplayArchive archive(dir.Path());
    // Matches 1 to 25; the won ones are 3, 10, 24.
    for (uint32_t m = 1; m <= 25; ++m) ASSERT_TRUE(archive.Store(Match(m), m == 3 || m == 10 || m == 24));
    // At match 25, match 3 is 22 behind and gone, while match 10 is 15 behind and stays.
    EXPECT_EQ(Files(archive.Folder()),
              (std::set<std::string>{"count", "last.replay", "won-000010.replay", "won-000024.replay"}));
    std::string bytes;
    engine::Replay last;
    ASSERT_EQ(engine::ReadReplayBytes(archive.Folder() + "/last.replay", bytes), engine::ReplayError::None);
    ASSERT_EQ(engine::DecodeReplay(bytes, last), engine::ReplayError::None);
    EXPECT_EQ(last.stage, 25u);

    // A new session counts on: ten more lost matches drop match 10 (now 30 behind), keep 24.
    ReplayArchive later(dir.Path());
    for (uint32_t m = 26; m <= 35; ++m) ASSERT_TRUE(later.Store(Match(m), false));
    EXPECT_EQ(Files(archive.Folder()), (std::set<std::string>{"count", "last.replay", "won-000024.replay"}));
}

TEST(ReplayArchive, AFolderThatCannotBeWrittenIsSaidOnce) {
    test_support::TempDir dir;
    // A plain file under the folder's name blocks writing even for root, whom permission bits
    // would not stop.
    dir.Write("replays", "a file where the folder would be");
    engine::LogCapture log;
    ReplayArchive archive(dir.Path());
    EXPECT_FALSE(archive.Store(Match(1), true));
    EXPECT_FALSE(archive.Store(Match(2), true));
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("replays: could not write"), std::string::npos);
    EXPECT_EQ(dir.Read("replays"), "a file where the folder would be");
}

}  // namespace
