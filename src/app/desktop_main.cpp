// build/throng: the desktop window, screenshots, headless runs and the support tools.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "app/dump_analytics.h"
#include "app/dump_save.h"
#include "app/game_driver.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/data_dir.h"
#include "engine/data_error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

#if defined(THRONG_HAVE_WINDOW)
#include "platform/desktop/window_host.h"
#if defined(__SANITIZE_ADDRESS__)
#include "platform/desktop/driver_leak_suppressions.h"
#endif
#endif

namespace {

// An empty scene stepped at a fixed rate: the smallest proof that the engine runs.
int RunEmptyFrames(int frames) {
    engine::World world;
    world.RegisterScene("Empty", [](engine::World&) {});
    world.LoadSceneImmediate("Empty");
    engine::FixedStepDriver driver(world);
    driver.Frames(frames);
    std::printf("{\"frames\":%d,\"sim_seconds\":%.3f}\n", frames, world.Time().time);
    return 0;
}

// The log goes to stderr and to throng.log in the data directory. A folder that cannot be written
// is reported by the save; a log file that cannot be made there adds no line of its own.
void StartLog(const AppOptions& options, const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::string file = ec ? std::string() : dataDir + "/throng.log";
    if (!file.empty() && engine::IsReadOnlyFolder(dataDir) && access(file.c_str(), W_OK) != 0) file.clear();
    // Opening a FIFO for writing would wait for a reader forever.
    const std::string notAFile = file.empty() ? std::string() : engine::NotAFile(file);
    if (!notAFile.empty()) file.clear();
    engine::Log::InitDefault(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning, file);
    if (!notAFile.empty())
        engine::Log::Warning("cannot open the log file " + dataDir + "/throng.log (" + notAFile +
                             "); logging to stderr only");
}

#if defined(THRONG_HAVE_WINDOW)
// --replay in the window or a screenshot: the recording's match by fixed steps, its stage line at
// the end as the headless playback prints it.
int WatchReplay(const AppOptions& options, desktop::HostConfig host) {
    int exitCode = 0;
    std::unique_ptr<ReplayViewer> viewer = ReplayViewer::Load(options, std::cerr, exitCode);
    if (!viewer) return exitCode;
    host.width = viewer->Width();
    host.height = viewer->Height();
    host.fixedSteps = true;
    host.matchOver = [&] { return viewer && viewer->Finished(); };
    host.badge = "REPLAY";
    bool started = false;
    auto setup = [&](engine::World& world) {
        if (started) {
            // R: the last world is gone; the match is loaded and started afresh on the new one.
            viewer.reset();
            viewer = ReplayViewer::Load(options, std::cerr, exitCode);
            if (!viewer) return started = false;
        }
        return started = viewer->Start(world, std::cout, std::cerr);
    };
    auto beforeFrame = [&](engine::World& world) {
        if (viewer) viewer->BeforeStep(world);
    };
    const int hostCode = options.screenshot.empty() ? desktop::RunWindow(host, setup, beforeFrame)
                                                    : desktop::RunScreenshot(host, setup, beforeFrame);
    std::cout.flush();
    if (!viewer) return exitCode;
    if (!started) return viewer->ExitCode() ? viewer->ExitCode() : hostCode;
    return hostCode ? hostCode : viewer->ExitCode();
}

int RunWithWindow(const AppOptions& options) {
    desktop::HostConfig host;
    host.fullscreen = options.fullscreen;
    host.frames = options.frames;
    host.screenshot = options.screenshot;
    if (!options.replay.empty()) return WatchReplay(options, host);
    std::unique_ptr<GameDriver> game = GameDriver::Load(options, GameDriver::StartTap::Auto, std::cerr);
    if (!game) return engine::kDataErrorExitCode;
    auto setup = [&](engine::World& world) { return game->Start(world, std::cerr); };
    // --screen pause: the back key, once the match is on, late enough for the panel to settle.
    int frame = 0;
    bool paused = false;
    auto beforeFrame = [&](engine::World& world) {
        game->BeforeFrame(world);
        ++frame;
        const StageManager* stage = GameManager::StageManager();
        if (options.screen == "pause" && !paused && frame >= options.frames - 40 && stage &&
            stage->IsGameplayStarted()) {
            world.GetInput().KeyDown(engine::Key::Escape);
            paused = true;
        } else if (paused) {
            world.GetInput().KeyUp(engine::Key::Escape);
        }
    };
    host.width = options.width;
    host.height = options.height;
    host.demo = options.demo;
    if (!options.screenshot.empty()) return desktop::RunScreenshot(host, setup, beforeFrame);
    return desktop::RunWindow(host, setup, beforeFrame);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "throng: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    const std::string dataDir = engine::ResolveDataDir(options.dataDir);
    if (options.dumpSave) return DumpSave(dataDir, std::cout);
    if (options.dumpAnalytics) return DumpAnalytics(dataDir, std::cout);

    StartLog(options, dataDir);

    if (options.headless) {
        if (!options.replay.empty()) return RunHeadlessReplay(options, std::cout, std::cerr);
        if (options.stages < 0) return RunEmptyFrames(options.frames < 0 ? 60 : options.frames);
        return RunHeadlessStages(options, std::cout, std::cerr);
    }
#if defined(THRONG_HAVE_WINDOW)
    return RunWithWindow(options);
#else
    std::fprintf(stderr, "throng: built without the window (SDL2/OpenGL missing); use --headless\n");
    return 1;
#endif
}
