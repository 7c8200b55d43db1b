// Headless play: `throng --headless --stages N` plays N stages in a row through the real stage
// lifecycle and prints one JSON line per stage.
#pragma once

#include <ostream>

#include "app/options.h"

// Returns the process exit code: 0 when every stage was played, 2 for bad options or bad authored
// data (the message goes to err), 1 when a stage could not be played through.
int RunHeadlessStages(const AppOptions& options, std::ostream& out, std::ostream& err);
