// What every host does around the engine's frames, written once: the data, the saves and the
// services (GameSession), and before each frame the demo's autopilot (--demo) and the forced result
// (--result). The desktop window, its screenshots and the browser page run the game through it; the
// headless runner plays its stages with the same pieces, so a flag added here works everywhere.
#pragma once

#include <memory>
#include <ostream>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/options.h"
#include "engine/math.h"

namespace engine {
class World;
}
class StageManager;

// Ends the stage with the forced result; nothing when there is none.
void EndStageWith(StageManager& stage, ForcedResult result);

class GameDriver {
public:
    // How a forced result gets past the start screen. The desktop taps it itself, so a screenshot
    // run reaches the results with nobody at the screen; the browser waits for the player's tap,
    // which is also what lets a page start its sound and vibration.
    enum class StartTap { Auto, Player };

    // Loads and checks all authored data; null with the one-line reason on err (the caller exits
    // with engine::kDataErrorExitCode).
    static std::unique_ptr<GameDriver> Load(const AppOptions& options, StartTap startTap, std::ostream& err);

    // Opens the saves, starts the services and loads the first scene; false with the reason on err.
    bool Start(engine::World& world, std::ostream& err) { return session_->Start(world, err); }

    // Before each frame step: the autopilot's touches with --demo, then the forced result.
    void BeforeFrame(engine::World& world);

    const AppOptions& Options() const { return options_; }
    const GameSession& Session() const { return *session_; }

private:
    GameDriver() = default;
    void ForceResult(engine::World& world);

    AppOptions options_;
    StartTap startTap_ = StartTap::Auto;
    std::unique_ptr<GameSession> session_;
    Autopilot autopilot_;
    bool pointerDown_ = false;  // the start tap under way
};
