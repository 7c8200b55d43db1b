// Headless play: `throng --headless --stages N` plays N stages in a row through the real stage
// lifecycle and prints one JSON line per stage.
#pragma once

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
