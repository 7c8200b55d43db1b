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

// Watched: a first stage on the window's own size and a later one on a small phone's screen (the
// window draws each frame in software: the headless 1080x1920 would take minutes).
const RecordedRun kRecordedRuns[] = {
    {"OneStage", {"--stages", "1", "--seed", "1", "--size", "540x960"}, true},
    {"ThreeStages", {"--stages", "3", "--seed", "4"}, false},
    {"ALaterSectionWithFailingAdverts", {"--stages", "6", "--seed", "5", "--ads-fill", "0.3"}, false},
    {"AnotherScreen", {"--stages", "2", "--seed", "2", "--size", "360x640"}, true},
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

// In the window a file that cannot be played is said on screen (the window stays until closed;
// --frames closes it here) besides the same one line and exit code.
TEST(ReplayBinary, TheWindowShowsWhyAReplayCannotPlay) {
    test_support::TempDir dir;
    std::ofstream(dir / "bad.replay", std::ios::binary) << "not at all a replay";
    RunResult r = RunThrong({"--replay", dir / "bad.replay", "--frames", "3", "--data-dir", dir.Path()},
                            {"SDL_VIDEODRIVER=offscreen"});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.err.rfind("throng: " + (dir / "bad.replay") + ": not a replay", 0), 0u) << r.err;
    // The one frame's figures: the message is what was drawn.
    EXPECT_NE(r.out.find("F3: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("draw calls 0"), std::string::npos) << r.out;
}

// The window's path records too (its screenshot mode, the autopilot at the screen): --record
// writes the match, the data folder keeps it, and headless playback plays it through.
TEST(ReplayBinary, TheWindowRecordsWhatItPlays) {
    test_support::TempDir dir;
    RunResult r =
        RunThrong({"--screenshot", dir / "shot.png", "--frames", "600", "--size", "180x320", "--demo",
                   "--seed", "3", "--record", dir / "m.replay", "--data-dir", dir.Path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Bytes(dir / "replays/last.replay"), Bytes(dir / "m.replay"));
    RunResult play =
        RunThrong({"--headless", "--replay", dir / "m.replay", "--state-hash", "--data-dir", dir.Path()});
    EXPECT_EQ(play.exitCode, 0) << play.err;
    const std::vector<std::string> lines = StageLines(play.out);
    ASSERT_EQ(lines.size(), 1u) << play.out;
    EXPECT_NE(lines[0].find("\"stage\":1,"), std::string::npos) << lines[0];
    // Too few frames for a match to end: said, and nothing written.
    RunResult none = RunThrong({"--screenshot", dir / "shot.png", "--frames", "5", "--size", "180x320",
                                "--record", dir / "n.replay", "--data-dir", dir.Path()});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("--record: no match was played to its end"), std::string::npos) << none.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "n.replay"));
}

}  // namespace
