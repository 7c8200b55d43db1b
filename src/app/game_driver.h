// What every host does around the engine's frames, written once: the data, the saves and the
// services (GameSession), and before each frame the demo's autopilot (--demo) and the forced result
// (--result), and around each frame step the match's recording: the last match and the won ones go
// to the data directory's replays/ (ReplayArchive). The desktop window, its screenshots and the
// browser page run the game through it, by fixed steps; the headless runner plays its stages with
// the same pieces, so a flag added here works everywhere.
#pragma once

#include <memory>
#include <ostream>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/match_replay.h"
#include "app/options.h"
#include "app/replay_archive.h"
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
    bool Start(engine::World& world, std::ostream& err);

    // Before each frame step: the autopilot's touches with --demo, then the forced result, then
    // what the recording keeps of the input.
    void BeforeFrame(engine::World& world);
    // After each frame step: the recording's stick code; a match that ended on the step is stored.
    void AfterFrame(engine::World& world);

    // --record FILE: the last match played to its end; false with the reason on err.
    bool WriteLastMatch(const std::string& file, std::ostream& err) const;
    const MatchRecorder& Recorder() const { return recorder_; }

    const AppOptions& Options() const { return options_; }
    const GameSession& Session() const { return *session_; }

private:
    GameDriver() = default;
    void ForceResult(engine::World& world);

    AppOptions options_;
    StartTap startTap_ = StartTap::Auto;
    std::unique_ptr<GameSession> session_;
    Autopilot autopilot_;
    MatchRecorder recorder_;
    std::unique_ptr<ReplayArchive> archive_;
    uint32_t stagesBuilt_ = 0;
    bool pointerDown_ = false;  // the start tap under way
};
