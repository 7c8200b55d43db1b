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

// Empty when `path` is missing or a regular file (links followed), else why the game will not open
// it: "it is a directory", "it is a FIFO"... Opening a FIFO would wait for a writer forever.
std::string NotAFile(const std::string& path);

// One game per data folder: an exclusive lock on <dir>/throng.lock, held while this object lives
// and released by the system when the process ends in any way. A folder where the lock file cannot
// be made or opened (read-only, say) is not locked: nothing is written there anyway.
class FolderLock {
public:
    enum class State { Held, TakenByAnother, Unavailable };
    explicit FolderLock(const std::string& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace engine
