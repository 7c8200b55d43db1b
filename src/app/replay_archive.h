// The replays kept in the data directory's replays/ folder: the last match as last.replay, and
// each won match among the last kWonKept matches as won-<match number>.replay; an older won match
// is dropped as a newer one is stored. The match count is kept in replays/count. A write that fails
// loses nothing else (the saves are apart) and is said once per session.
#pragma once

#include <cstdint>
#include <string>

#include "engine/replay.h"

class ReplayArchive {
public:
    static constexpr uint64_t kWonKept = 20;

    explicit ReplayArchive(std::string dataDir);
    // Stores a finished match; false when it could not be written.
    bool Store(const engine::Replay& replay, bool won);

    const std::string& Folder() const { return folder_; }

private:
    uint64_t ReadCount() const;
    void Prune(uint64_t match) const;
    bool Failed(const std::string& what);

    std::string dataDir_;
    std::string folder_;
    bool warned_ = false;
};
