// Headless play: `throng --headless --stages N` plays N stages in a row through the real stage
// lifecycle and prints one JSON line per stage.
#pragma once

#include <memory>
#include <ostream>

#include "app/options.h"

// Returns the process exit code: 0 when every stage was played, 2 for bad options or bad authored
// data (the message goes to err), 1 when a stage could not be played through.
// With --record FILE the run's last match is written there as a replay.
int RunHeadlessStages(const AppOptions& options, std::ostream& out, std::ostream& err);

// `throng --headless --replay FILE`: plays the replay's match and prints its stage line (the fields
// the match decides; rating, money and reward come from the results screens, which are not part of
// a replay). 2 with one line on err when the file is not a replay this build can play, 1 when the
// match went otherwise than recorded.
int RunHeadlessReplay(const AppOptions& options, std::ostream& out, std::ostream& err);

namespace engine {
class World;
}

// A replay watched on a host that steps the world itself (the window, its screenshots), with the
// checks and the stage line (state hash included) of the headless playback. Nothing is saved.
class ReplayViewer {
public:
    // Null when options.replay is not a replay this build can play: the one line on err, and the
    // exit code (2, or engine::kDataErrorExitCode for bad authored data) in exitCode.
    static std::unique_ptr<ReplayViewer> Load(const AppOptions& options, std::ostream& err, int& exitCode);
    ~ReplayViewer();
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    // The recording's screen size, for the host's window or picture.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Starts the session and the recorded match on world; false with the reason on err.
    bool Start(engine::World& world, std::ostream& out, std::ostream& err);
    // Before every fixed step: the recorded input; at the match's end the stage line goes to out.
    void BeforeStep(engine::World& world);
    // The match has ended (its line printed) or its input ran out.
    bool Finished() const;
    // The process exit code so far: 0, 1 when the match went otherwise than recorded, 2 on a bad file.
    int ExitCode() const;

private:
    ReplayViewer();
    struct Parts;
    std::unique_ptr<Parts> parts_;
    int width_ = 0, height_ = 0;
};
