// A match as the window and the page play it: host frames of any length stepped by fixed steps,
// the app sent to the background and back, the back key, the screen resized mid-match. Its
// recording plays headless to the very state the match ended in, and is kept in the data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/game_driver.h"
#include "app/headless_runner.h"
#include "engine/haptics.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/replay.h"
#include "engine/state_hash.h"
#include "engine/url_opener.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "support/temp_dir.h"

namespace {

std::string Hex(uint64_t v) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(v));
    return hex;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PressBack(engine::World& world) {
    world.GetInput().KeyDown(engine::Key::Escape);
    world.GetInput().KeyUp(engine::Key::Escape);
}

// What the host does between two of its frames, counted from the first frame of gameplay.
void HostEvents(engine::World& world, int sinceStart) {
    switch (sinceStart) {
        case 10:
            world.SetScreenSize(600, 1000);
            break;
        case 20:
            world.SetApplicationPaused(true);
            break;  // the pause panel opens
        case 30:
            world.SetApplicationPaused(false);
            break;  // and waits for the player
        case 40:
            PressBack(world);
            break;  // who closes it
        case 60:
            PressBack(world);
            break;
        case 70:
            PressBack(world);
            break;
        case 90:
            world.SetScreenSize(540, 960);
            break;
        default:
            break;
    }
}

struct Played {
    std::string state;  // the world's hash on the frame the match ended
    std::string replay;
    std::string sharedFile, printed, fragment;  // Share replay on the results
};

Played PlayOnAVaryingClock(const std::string& dataDir) {
    AppOptions options;
    options.demo = true;  // the autopilot plays, as a person at the window would
    options.seed = 6;
    options.dataDir = dataDir;
    std::ostringstream err;
    std::unique_ptr<GameDriver> game = GameDriver::Load(options, GameDriver::StartTap::Auto, err);
    EXPECT_TRUE(game) << err.str();
    if (!game) return {};
    Played played;
    {
        engine::World world;
        world.SetScreenSize(540, 960);
        EXPECT_TRUE(game->Start(world, err)) << err.str();
        engine::StepAccumulator clock;
        std::string ended;
        const double frameSeconds[] = {0.004, 0.011, 0.016, 0.0167, 0.033, 0.05, 0.0169, 0.4};
        int sinceStart = -1;
        for (int frame = 0; frame < 60 * 90 && played.state.empty(); ++frame) {
            StageManager* stage = GameManager::StageManager();
            if (sinceStart < 0 && stage && stage->IsGameplayStarted()) {
                sinceStart = 0;
                // Where a headless stage line takes its hash: as the level ends.
                stage->OnLevelEndEvent.AddListener([&](bool) { ended = Hex(engine::StateHash(world)); });
            }
            if (sinceStart >= 0) HostEvents(world, sinceStart++);
            const int steps = clock.Take(frameSeconds[frame % 8], 5);
            for (int i = 0; i < steps && played.state.empty(); ++i) {
                game->BeforeFrame(world);
                world.Step(clock.StepSeconds());
                game->AfterFrame(world);
                if (game->Recorder().HasMatch()) played.state = ended;
            }
        }
        EXPECT_FALSE(played.state.empty()) << "no match ended";
        EXPECT_TRUE(game->WriteLastMatch(dataDir + "/m.replay", err)) << err.str();
        played.sharedFile = dataDir + "/shared.replay";
        std::ostringstream printed;
        EXPECT_TRUE(game->ShareToFile(played.sharedFile, "https://example.org/throng/", printed));
        played.printed = printed.str();
        played.fragment = game->ShareFragment();
    }
    played.replay = FileBytes(dataDir + "/m.replay");
    return played;
}

TEST(HostRecording, AMatchOnAVaryingClockReplaysHeadlessToTheSameState) {
    engine::InstallUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
    engine::InstallHaptics(std::make_unique<engine::RecordingHaptics>());
    engine::LogCapture log;
    test_support::TempDir dir;
    const Played played = PlayOnAVaryingClock(dir.Path());
    ASSERT_FALSE(played.replay.empty());

    // Every kind of host event went into the recording.
    engine::Replay replay;
    ASSERT_EQ(engine::DecodeReplay(played.replay, replay), engine::ReplayError::None);
    using Kind = engine::ReplayPointerEvent::Kind;
    int counts[7] = {};
    for (const engine::ReplayPointerEvent& e : replay.pointer) ++counts[static_cast<int>(e.kind)];
    EXPECT_GE(counts[static_cast<int>(Kind::Down)], 1);
    EXPECT_EQ(counts[static_cast<int>(Kind::Pause)], 1);
    EXPECT_EQ(counts[static_cast<int>(Kind::Resume)], 1);
    EXPECT_EQ(counts[static_cast<int>(Kind::Back)], 3);
    EXPECT_EQ(counts[static_cast<int>(Kind::Screen)], 2);
    // Kept as the last match (and a won one) beside the save.
    EXPECT_EQ(FileBytes(dir / "replays/last.replay"), played.replay);

    // Share replay: the same file, and a link whose fragment reads back to its bytes.
    EXPECT_EQ(FileBytes(played.sharedFile), played.replay);
    EXPECT_NE(played.printed.find("Replay written to " + played.sharedFile + "\n"), std::string::npos);
    EXPECT_NE(played.printed.find("Replay link: https://example.org/throng/#" + played.fragment + "\n"),
              std::string::npos)
        << played.printed;
    std::string fromLink;
    EXPECT_TRUE(ReadShareFragment(played.fragment, fromLink));
    EXPECT_EQ(fromLink, played.replay);
    for (const char* other : {"", "replay=", "top", "replay=ab+c", "Replay=VEhSUA"})
        EXPECT_FALSE(ReadShareFragment(other, fromLink)) << other;

    AppOptions options;
    options.headless = true;
    options.stateHash = true;
    options.replay = dir / "m.replay";
    options.dataDir = dir.Path();
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadlessReplay(options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("\"state\":\"" + played.state + "\""), std::string::npos)
        << out.str() << " recorded " << played.state;
    engine::InstallUrlOpener(nullptr);
    engine::InstallHaptics(nullptr);
}

}  // namespace
