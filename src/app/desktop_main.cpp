// build/throng: the desktop window, screenshots, headless runs and the support tools.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/dump_analytics.h"
#include "app/dump_save.h"
#include "app/game_driver.h"
#include "app/game_session.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "engine/data_dir.h"
#include "engine/data_error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/text_table.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "ui/motion/u_button_animation.h"

#if defined(THRONG_HAVE_WINDOW)
#include "platform/desktop/window_host.h"
// GCC says AddressSanitizer with a macro, clang 14 only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#include "platform/desktop/driver_leak_suppressions.h"
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include "platform/desktop/driver_leak_suppressions.h"
#endif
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
// Share replay on the window's results: the match goes to replays/shared.replay in the data folder
// and its link to stdout. Returns the words the corner shows after.
std::string ShareFromWindow(const GameDriver& game, const AppOptions& options) {
    const std::filesystem::path folder = std::filesystem::path(game.Session().DataDir()) / "replays";
    const std::string file = (folder / "shared.replay").string();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (game.ShareToFile(file, options.shareUrl, std::cout)) return engine::Tr("replay.link_printed");
    engine::Log::Error("Share replay: could not write " + file);
    return engine::Tr("replay.copy_failed");
}

// A replay the window cannot play: the reason in the window's corner until it is closed (and on
// stderr, with the exit code the headless playback gives).
int ShowUnplayable(const AppOptions& options, desktop::HostConfig host, const std::string& reason,
                   int exitCode) {
    AppOptions plain = options;
    plain.replay.clear();
    std::ostringstream ignored;
    const std::unique_ptr<GameSession> texts = GameSession::Load(plain, ignored);  // the words on screen
    host.message = (texts ? engine::Tr("replay.cannot_play") : std::string("This replay can't be played")) +
                   "\n" + reason.substr(0, reason.find('\n'));
    host.watching = true;  // nothing to play, nothing to touch
    auto setup = [](engine::World& world) {
        world.RegisterScene("Message", [](engine::World&) {});
        world.LoadSceneImmediate("Message");
        return true;
    };
    const int code = desktop::RunWindow(host, setup, {});
    return code ? code : exitCode;
}

// --replay in the window or a screenshot: the recording's match by fixed steps, its stage line at
// the end as the headless playback prints it.
int WatchReplay(const AppOptions& options, desktop::HostConfig host) {
    int exitCode = 0;
    std::ostringstream loadError;
    std::unique_ptr<ReplayViewer> viewer = ReplayViewer::Load(options, loadError, exitCode);
    std::cerr << loadError.str();
    if (!viewer)
        return options.screenshot.empty() ? ShowUnplayable(options, host, loadError.str(), exitCode)
                                          : exitCode;
    host.width = viewer->Width();
    host.height = viewer->Height();
    host.watching = true;
    host.matchOver = [&] { return viewer && viewer->Finished(); };
    bool started = false;
    auto setup = [&](engine::World& world) {
        if (started) {
            // R: the last world is gone; the match is loaded and started afresh on the new one.
            viewer.reset();
            viewer = ReplayViewer::Load(options, std::cerr, exitCode);
            if (!viewer) return started = false;
        }
        started = viewer->Start(world, std::cout, std::cerr);
        host.badge = engine::Tr("replay.badge");  // in the language Start has picked
        return started;
    };
    desktop::FrameHooks hooks;
    hooks.before = [&](engine::World& world) {
        if (viewer) viewer->BeforeStep(world);
    };
    const int hostCode = options.screenshot.empty() ? desktop::RunWindow(host, setup, hooks)
                                                    : desktop::RunScreenshot(host, setup, hooks);
    std::cout.flush();
    if (!viewer) return exitCode;
    if (!started) return viewer->ExitCode() ? viewer->ExitCode() : hostCode;
    return hostCode ? hostCode : viewer->ExitCode();
}

// --screen: opens a panel late in a screenshot's run, as the player's keys and taps would, so the
// picture shows it settled.
class ScreenOpener {
public:
    ScreenOpener(const std::string& screen, int frames) : screen_(screen), frames_(frames) {
        if (screen == "skins") taps_ = {"OpenVisualShop", "TabSkins"};
        if (screen == "performance") taps_ = {"RatingNext"};  // the rating tab's Next
    }

    void BeforeFrame(engine::World& world) {
        ++frame_;
        if (screen_ == "pause") Pause(world);
        // The shop opens late, after the start screen's own appearance; the results' tab as soon as
        // it takes taps, so the performance tab has the rest of the run to settle.
        if (screen_ == "skins" && frame_ < frames_ - 40) return;
        if (next_ < taps_.size() && Tap(world, taps_[next_])) ++next_;
    }

private:
    // The back key, once the match is on; released on the next frame.
    void Pause(engine::World& world) {
        const StageManager* stage = GameManager::StageManager();
        if (pressed_) {
            world.GetInput().KeyUp(engine::Key::Escape);
        } else if (frame_ >= frames_ - 40 && stage && stage->IsGameplayStarted()) {
            world.GetInput().KeyDown(engine::Key::Escape);
            pressed_ = true;
        }
    }
    // Taps the named button once it is shown and its appearance is over.
    static bool Tap(engine::World& world, const char* name) {
        engine::GameObject* o = world.FindByName(name);
        if (!o || !o->ActiveInHierarchy()) return false;
        if (const auto* anim = o->GetComponent<UButtonAnimation>())
            if (!anim->IsInitialized()) return false;
        auto* button = o->GetComponent<engine::Button>();
        if (!button || !button->interactable) return false;
        button->onClick.Invoke();
        return true;
    }

    std::string screen_;
    int frames_;
    int frame_ = 0;
    bool pressed_ = false;
    std::vector<const char*> taps_;
    std::size_t next_ = 0;
};

int RunWithWindow(const AppOptions& options) {
    desktop::HostConfig host;
    host.fullscreen = options.fullscreen;
    host.frames = options.frames;
    host.screenshot = options.screenshot;
    if (!options.replay.empty()) return WatchReplay(options, host);
    std::unique_ptr<GameDriver> game = GameDriver::Load(options, GameDriver::StartTap::Auto, std::cerr);
    if (!game) return engine::kDataErrorExitCode;
    auto setup = [&](engine::World& world) { return game->Start(world, std::cerr); };
    desktop::FrameHooks hooks;
    ScreenOpener opener{options.screen, options.frames};
    hooks.before = [&](engine::World& world) {
        game->BeforeFrame(world);
        opener.BeforeFrame(world);
    };
    hooks.after = [&](engine::World& world) { game->AfterFrame(world); };
    host.shareCaption = [&] { return game->CanShare() ? engine::Tr("replay.share") : std::string(); };
    host.share = [&] { return ShareFromWindow(*game, options); };
    host.width = options.width;
    host.height = options.height;
    host.demo = options.demo;
    const int code = options.screenshot.empty() ? desktop::RunWindow(host, setup, hooks)
                                                : desktop::RunScreenshot(host, setup, hooks);
    if (code == 0 && !options.record.empty() && !game->WriteLastMatch(options.record, std::cerr)) return 1;
    return code;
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
