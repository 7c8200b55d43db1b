// Where the player's save lives: the --data-dir flag, else THRONG_DATA_DIR, else
// $XDG_DATA_HOME/throng, else ~/.local/share/throng. The folder is created by the storage on first use.
#pragma once

#include <optional>
#include <string>

namespace engine {

std::string ResolveDataDir(const std::optional<std::string>& flag);

// The folder exists but this process may not create files in it (its permissions, a read-only
// mount). The save's opening line then speaks for the folder, so the log and analytics files that
// cannot be made there say nothing of their own.
bool IsReadOnlyFolder(const std::string& dir);

}  // namespace engine
