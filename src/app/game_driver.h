// What every host does around the engine's frames, written once: the data, the saves and the
// services (GameSession), and before each frame the demo's autopilot (--demo) and the forced result
// (--result), and around each frame step the match's recording: the last match and the won ones go
// to the data directory's replays/ (ReplayArchive). The desktop window, its screenshots and the
// browser page run the game through it, by fixed steps; the headless runner plays its stages with
// the same pieces, so a flag added here works everywhere.
#pragma once

#include <memory>
#include <ostream>
#include <string>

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

// A shared link's fragment to the replay's bytes; false for any other fragment.
bool ReadShareFragment(const std::string& fragment, std::string& bytes);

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

    // The link fragment of the match whose results are on screen ("replay=" and the replay in
    // base64url); empty when that match was not recorded (a forced result) or none has ended.
    std::string ShareFragment() const;
    bool CanShare() const { return resultsOfLastMatch_ && recorder_.HasMatch(); }
    // Share replay away from the browser: that match written to `file`, and on out the file's name
    // and the link (the page at shareUrl with the replay in its fragment; without one, the
    // fragment alone). False, with nothing on out, when there is none or it cannot be written.
    bool ShareToFile(const std::string& file, const std::string& shareUrl, std::ostream& out) const;
    // --record FILE: the last match played to its end; false with the reason on err.
    bool WriteLastMatch(const std::string& file, std::ostream& err) const;
    const MatchRecorder& Recorder() const { return recorder_; }
    // engine::StateHash of the world as the last match's level ended (where a stage line takes
    // it), for the browser test to hold against the replay's; 0 before any.
    uint64_t LastEndState() const { return endState_; }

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
    bool resultsOfLastMatch_ = false;
    uint64_t endState_ = 0;
    uint32_t watchedStage_ = 0;  // the stage whose level end endState_ listens for  // the stage on screen is
                                 // the one LastMatch recorded
    bool pointerDown_ = false;   // the start tap under way
};
