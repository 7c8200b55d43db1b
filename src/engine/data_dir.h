// Where the player's save lives: the --data-dir flag, else THRONG_DATA_DIR, else
// $XDG_DATA_HOME/throng, else ~/.local/share/throng. The folder is created by the storage on first use.
#pragma once

#include <optional>
#include <string>

namespace engine {

std::string ResolveDataDir(const std::optional<std::string>& flag);

}  // namespace engine
