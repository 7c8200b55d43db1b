// The desktop host: the SDL window with its OpenGL context, input, sound device and URL opener, and
// the offscreen screenshot mode. Both create the World, size its screen, let the caller set the
// game up on it, then run fixed 1/60 s frame steps: setupGame returns false when the game cannot
// start (it has logged why); the hooks run around every step.
#pragma once

#include <functional>
#include <string>

namespace engine {
class World;
}

namespace desktop {

struct HostConfig {
    int width = 540, height = 960;  // window or picture size in pixels
    bool fullscreen = false;
    // The autopilot plays: the window's title says so, and a store link opens nothing.
    bool demo = false;
    // Window: quit after this many frames and print the F3 figures (-1: run until closed).
    // Screenshot: the fixed-step frames before the picture (at least one).
    int frames = -1;
    std::string screenshot;  // the PNG the screenshot mode writes
    // Window: a replay is watched: its screen size and no input, with its keys: 1, 2, 4 for the
    // speed, Space to pause, R to restart (a new world set up again), End to skip to the match's end.
    bool watching = false;
    std::function<bool()> matchOver;  // End steps until this says so
    std::string badge;                // shown in the corner while the window runs (with the speed)
    // A match's results: the caption of the share button in the corner (empty: none), and what a
    // click on it does, returning the words the corner shows for a few seconds after.
    std::function<std::string()> shareCaption;
    std::function<std::string()> share;
    std::string message;  // shown in the corner instead (a replay that cannot be played)
};

using SetupGame = std::function<bool(engine::World&)>;
// Around every fixed frame step: before (the demo autopilot, a forced result, a replay's input)
// and after (the recording).
struct FrameHooks {
    std::function<void(engine::World&)> before;
    std::function<void(engine::World&)> after;
};

// Opens the window (portrait 540 x 960 unless sized or fullscreen) and runs until the window is
// closed. Returns the process exit code.
int RunWindow(const HostConfig& config, const SetupGame& setupGame, const FrameHooks& hooks);

// Renders config.frames fixed-step frames (at least one) with SDL's offscreen driver and writes the
// last one to config.screenshot as PNG; prints the renderer's CPU time per frame. Returns the
// process exit code.
int RunScreenshot(const HostConfig& config, const SetupGame& setupGame, const FrameHooks& hooks);

}  // namespace desktop
