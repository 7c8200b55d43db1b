// Window mode and screenshot mode of build/throng. Both create the World, size its screen, let
// the caller set the game up on it, then run frames: setupGame returns false when the game cannot
// start (it has logged why); beforeFrame runs before every frame step (the demo autopilot).
#pragma once

#include <functional>

#include "app/options.h"

namespace engine {
class World;
}

// Opens the window (portrait 540 x 960 unless --size / --fullscreen) and runs until ESC or the
// window is closed. Returns the process exit code.
int RunWindow(const AppOptions& options, const std::function<bool(engine::World&)>& setupGame,
              const std::function<void(engine::World&)>& beforeFrame);

// Renders options.frames fixed-step frames (at least one) with SDL's offscreen driver and writes
// the last one to options.screenshot as PNG; prints the renderer's CPU time per frame. Returns the
// process exit code.
int RunScreenshot(const AppOptions& options, const std::function<bool(engine::World&)>& setupGame,
                  const std::function<void(engine::World&)>& beforeFrame);
