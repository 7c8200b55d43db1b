// build/throng: the window, headless runs and the support tools.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "app/autopilot.h"
#include "app/dump_analytics.h"
#include "app/dump_save.h"
#include "app/game_session.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/data_dir.h"
#include "engine/data_error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

#if defined(THRONG_HAVE_WINDOW)
#include "render/window_app.h"
#if defined(__SANITIZE_ADDRESS__)
#include "render/driver_leak_suppressions.h"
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
    engine::Log::InitDefault(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning, file);
}

#if defined(THRONG_HAVE_WINDOW)
int RunWithWindow(const AppOptions& options) {
    std::unique_ptr<GameSession> session = GameSession::Load(options, std::cerr);
    if (!session) return engine::kDataErrorExitCode;
    auto setup = [&](engine::World& world) { return session->Start(world, std::cerr); };
    // --demo: the autopilot plays, through the same touch input a player gives.
    Autopilot autopilot;
    autopilot.playScreens = true;
    autopilot.seed = options.seed.value_or(1);  // its screen choices vary with --seed, as headless
    std::function<void(engine::World&)> beforeFrame;
    if (options.demo) beforeFrame = [&autopilot](engine::World& world) { autopilot.Drive(world); };
    // --result: each match ends with it as soon as it starts, so the results screens can be seen
    // (and photographed); without --demo a tap on the start screen starts the match.
    if (!options.forcedResult.empty()) {
        const bool win = options.forcedResult == "win";
        const bool tapToStart = !options.demo;
        beforeFrame = [demo = beforeFrame, win, tapToStart, down = false](engine::World& world) mutable {
            if (demo) demo(world);
            StageManager* stage = GameManager::StageManager();
            if (!stage) return;
            engine::Input& input = world.GetInput();
            const engine::Vector2 centre{world.ScreenWidth() * 0.5f, world.ScreenHeight() * 0.5f};
            if (!stage->IsGameplayStarted()) {
                if (!tapToStart) return;
                if (down)
                    input.PointerUp(centre);
                else
                    input.PointerDown(centre);
                down = !down;
            } else if (!stage->isLevelEnded()) {
                if (down) input.PointerUp(centre);
                down = false;
                if (win)
                    stage->WinGame();
                else
                    stage->FailGame();
            }
        };
    }
    if (!options.screenshot.empty()) return RunScreenshot(options, setup, beforeFrame);
    return RunWindow(options, setup, beforeFrame);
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
    if (options.seed) engine::Rng().Seed(*options.seed);

    if (options.headless) {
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
