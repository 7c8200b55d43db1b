// build/throng --record and --replay as a user runs them: a recorded match plays back to the same
// stage line and state hash without touching the save, and a file that is not a replay this build
// can play is refused with one line and exit code 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> StageLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"stage\":", 0) == 0) out.push_back(line);
    return out;
}

// The recording's line without what its results screens decided (a replay ends at the level end).
std::string MatchPart(std::string line) {
    for (const char* key : {"\"rating\":", "\"money\":", "\"reward\":"}) {
        const size_t at = line.find(key);
        if (at == std::string::npos) continue;
        const size_t end = line.find(',', at);
        line.erase(at, end - at + 1);
    }
    return line;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Recorded {
    std::string line;  // the recording's last stage line, its match part
    std::string file;
};

Recorded Record(const test_support::TempDir& dir, const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--headless", "--state-hash", "--data-dir",
                                  dir.Path(),   "--record",     dir / "m.replay"};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = RunThrong(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = StageLines(r.out);
    return {lines.empty() ? std::string() : MatchPart(lines.back()), dir / "m.replay"};
}

// The stage line a screenshot run prints after playing the replay, with a few frames past the
// match's end (its frame count read from the headless line).
std::string WatchedLine(const test_support::TempDir& dir, const std::string& file, const std::string& line) {
    const size_t at = line.find("\"frames\":");
    if (at == std::string::npos) return {};
    const int frames = std::stoi(line.substr(at + 9)) + 200;
    RunResult r = RunThrong({"--screenshot", dir / "watched.png", "--frames", std::to_string(frames),
                             "--replay", file, "--state-hash", "--data-dir", dir.Path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "watched.png"));
    const std::vector<std::string> lines = StageLines(r.out);
    EXPECT_EQ(lines.size(), 1u) << r.out;
    return lines.empty() ? std::string() : lines[0];
}

// One case a run (they play minutes of sanitized matches each, and run side by side).
struct RecordedRun {
    const char* name;
    std::vector<std::string> args;
    bool watched;  // also played through the window's fixed steps
};

void PrintTo(const RecordedRun& run, std::ostream* os) {
    *os << run.name;
}

class ReplayRun : public ::testing::TestWithParam<RecordedRun> {};

TEST_P(ReplayRun, PlaysTheRecordedMatchAgainAndSavesNothing) {
    const std::vector<std::string>& run = GetParam().args;
    test_support::TempDir dir;
    const Recorded rec = Record(dir, run);
    ASSERT_FALSE(rec.line.empty()) << run[1];
    EXPECT_LT(std::filesystem::file_size(rec.file), 8192u);
    const std::string save = Bytes(dir / "save.db");
    const std::string dump = RunThrong({"--dump-save", "--data-dir", dir.Path()}).out;
    RunResult play =
        RunThrong({"--headless", "--replay", rec.file, "--state-hash", "--data-dir", dir.Path()});
    EXPECT_EQ(play.exitCode, 0) << play.err;
    const std::vector<std::string> lines = StageLines(play.out);
    ASSERT_EQ(lines.size(), 1u) << play.out;
    EXPECT_EQ(lines[0], rec.line) << "seed " << run[3];
    EXPECT_NE(lines[0].find("\"state\":"), std::string::npos);
    EXPECT_EQ(Bytes(dir / "save.db"), save) << "playback leaves the save byte for byte";
    EXPECT_EQ(RunThrong({"--dump-save", "--data-dir", dir.Path()}).out, dump);
    EXPECT_FALSE(std::filesystem::exists(dir / "m.replay.part"));
    if (GetParam().watched) {
        const std::string shown = WatchedLine(dir, rec.file, lines[0]);
        EXPECT_EQ(shown, rec.line) << "seed " << run[3];
        EXPECT_EQ(Bytes(dir / "save.db"), save) << "watching leaves the save byte for byte";
    }
}

// Watched: a first stage and a later one on another screen.
const RecordedRun kRecordedRuns[] = {
    {"OneStage", {"--stages", "1", "--seed", "1"}, true},
    {"ThreeStages", {"--stages", "3", "--seed", "4"}, false},
    {"ALaterSectionWithFailingAdverts", {"--stages", "6", "--seed", "5", "--ads-fill", "0.3"}, false},
    {"AnotherScreen", {"--stages", "2", "--seed", "2", "--size", "720x1280"}, true},
};
INSTANTIATE_TEST_SUITE_P(ReplayBinary, ReplayRun, ::testing::ValuesIn(kRecordedRuns),
                         [](const ::testing::TestParamInfo<RecordedRun>& info) {
                             return std::string(info.param.name);
                         });

TEST(ReplayBinary, RefusesWhatIsNotAPlayableReplayWithOneLine) {
    test_support::TempDir dir;
    const Recorded rec = Record(dir, {"--stages", "1", "--seed", "3"});
    const std::string good = Bytes(rec.file);
    ASSERT_GT(good.size(), 40u);
    const std::string data = dir / "other-data";
    std::filesystem::copy(THRONG_SOURCE_DATA_DIR, data, std::filesystem::copy_options::recursive);
    std::ofstream(data + "/bot_names.txt", std::ios::app) << "Newcomer\n";

    struct Case {
        const char* name;
        std::string bytes;  // written to the file the run plays (unless a folder or missing)
        std::string expected;
        std::vector<std::string> env = {};
    };
    std::string flipped = good, version = good;
    flipped[good.size() - 5] ^= 0x04;
    version[4] = 7;
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "truncated replay"},
        {"empty", "", "empty file, not a replay"},
        {"random bytes", "\x17\xe2\x90 not at all a replay \x01\x02", "not a replay"},
        {"flipped byte", flipped, "damaged replay"},
        {"unknown version", version, "a replay of an unknown version"},
        {"other game data", good, "made with other game data", {"THRONG_ASSETS=" + data}},
        {"directory", "", "a directory, not a replay file"},
        {"missing", "", "no such file"},
    };
    const std::string save = Bytes(dir / "save.db");
    for (const Case& c : cases) {
        const std::string file = dir / (std::string(c.name) + ".replay");
        if (std::string(c.name) == "directory")
            std::filesystem::create_directory(file);
        else if (std::string(c.name) != "missing")
            std::ofstream(file, std::ios::binary) << c.bytes;
        // Headless, and the window's path (its screenshot mode) with the same checks.
        const std::vector<std::string> hosts[] = {
            {"--headless", "--replay", file, "--data-dir", dir.Path()},
            {"--screenshot", dir / "bad.png", "--frames", "1", "--replay", file, "--data-dir", dir.Path()},
        };
        for (const std::vector<std::string>& args : hosts) {
            RunResult r = RunThrong(args, c.env);
            EXPECT_EQ(r.exitCode, 2) << c.name << " " << args[0] << ": " << r.err;
            EXPECT_EQ(r.out, "") << c.name;
            EXPECT_EQ(r.err.rfind("throng: " + file + ": " + c.expected, 0), 0u) << c.name << ": " << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
            EXPECT_EQ(Bytes(dir / "save.db"), save) << c.name;
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "bad.png"));
    }
}

}  // namespace
