// The browser host: the page's canvas (WebGL 2), its touch, mouse and key events, resizes at the
// device pixel ratio, page visibility as pause / resume, sound through Web Audio, store links and
// vibration, and the frame loop through the browser's animation frames. The page's script
// (web/glue.js) mounts the save folder from IndexedDB before main() runs, shows messages over the
// canvas and copies the save folder back after each write, which the host signals.
#pragma once

#include <functional>
#include <string>

namespace engine {
class World;
}

namespace web {

// The save folder the page mounts (IndexedDB, or memory when the browser refused storage).
inline constexpr const char* kSaveDir = "/save";
// Where the page's preloaded data/ lives.
inline constexpr const char* kAssetsDir = "/data";

struct PageConfig {
    bool demo = false;     // the autopilot plays: a store link opens nothing
    int fixedFrames = -1;  // >= 0: one step a frame whatever the clock (measurements)
    // A replay is watched: the world keeps its recorded screen size and takes no touch, key,
    // back gesture or pause from the page (the recording has its own).
    bool watching = false;
};

struct PageHooks {
    // Sets the game up on the page's world; false when it cannot start (it has said why).
    std::function<bool(engine::World&)> setupGame;
    // Before and after each fixed step (a frame has as many as the clock owes), the latter with
    // the step's cost in milliseconds.
    std::function<void(engine::World&)> beforeFrame;
    std::function<void(engine::World&, double stepMs)> afterStep;
};

// Log lines to the browser console at their own level (stderr would make every line a warning).
void InstallConsoleLog(bool verbose);
// The message over the canvas (the game does not go on) and in the log.
void Fatal(const std::string& message);

// Creates the WebGL 2 context, the renderer and the world, sets the game up, installs the page's
// devices and input, and starts the frame loop; returns at once (the page then runs the frames).
// Non-zero when the page cannot show the game; the message is on the page.
int RunPage(const PageConfig& config, PageHooks hooks);

// The page's world once RunPage has set it up; null before.
engine::World* PageWorld();
// The words drawn in the canvas's corner from the next frame (a watched replay's badge).
void SetCornerText(std::string text);

}  // namespace web
