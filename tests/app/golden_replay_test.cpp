// The golden replays under tests/replays/: each plays to its expected stage line and state hash. A
// change that alters the simulation fails here; it is then re-recorded on purpose with
// tools/record-golden-replays, and the commit says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_binary.h"
#include "support/temp_dir.h"

namespace {

const std::filesystem::path kReplays = std::filesystem::path(__FILE__).parent_path().parent_path() / "replays";

TEST(GoldenReplays, EachPlaysToItsExpectedLine) {
    std::ifstream expected(kReplays / "expected.txt");
    ASSERT_TRUE(expected) << kReplays;
    int played = 0;
    for (std::string entry; std::getline(expected, entry);) {
        const size_t space = entry.find(' ');
        ASSERT_NE(space, std::string::npos) << entry;
        const std::string file = (kReplays / entry.substr(0, space)).string();
        test_support::TempDir dir;
        RunResult r = RunThrong({"--headless", "--replay", file, "--state-hash", "--data-dir", dir.Path()});
        EXPECT_EQ(r.exitCode, 0) << file << ": " << r.err;
        EXPECT_EQ(r.out, entry.substr(space + 1) + "\n") << file;
        EXPECT_FALSE(std::filesystem::exists(dir / "save.db")) << "playback opens no save";
        ++played;
    }
    EXPECT_GE(played, 5);
}

}  // namespace
