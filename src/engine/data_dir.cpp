/*
 * Picks the save folder, reports why a path or folder is unusable, and takes the folder's lock.
 * ResolveDataDir only builds a string, so the folder must already exist when a FolderLock is made,
 * or the lock ends up Unavailable. The lock belongs to the open descriptor and lasts until the
 * destructor closes it.
 */
#include "engine/data_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {
namespace {
// An empty variable counts as unset: with XDG_DATA_HOME="" the search goes on to HOME instead of
// yielding "/throng".
std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}
}  // namespace

std::string ResolveDataDir(const std::optional<std::string>& flag) {
    if (flag && !flag->empty()) return *flag;
    if (auto dir = Env("THRONG_DATA_DIR")) return *dir;
    if (auto xdg = Env("XDG_DATA_HOME")) return *xdg + "/throng";
    std::string home;
    if (auto h = Env("HOME")) {
        home = *h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = ".";  // no home at all: keep the save beside the working directory
    }
    return home + "/.local/share/throng";
}

bool IsReadOnlyFolder(const std::string& dir) {
    if (access(dir.c_str(), W_OK) == 0) return false;
    // Other failures, such as ENOENT for a missing folder, give false.
    return errno == EACCES || errno == EROFS || errno == EPERM;
}

std::string NotAFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    if (S_ISFIFO(st.st_mode)) return "it is a FIFO";
    if (S_ISSOCK(st.st_mode)) return "it is a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device";
    return "it is not a regular file";
}

FolderLock::FolderLock(const std::string& dir) {
#if defined(__EMSCRIPTEN__)
    (void)dir;  // one page, one file system of its own
#else
    const std::string path = dir + "/throng.lock";
    // Non-blocking: a FIFO put in its place must not hang the start.
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    // flock needs no write access, so a lock file that can only be read still serves.
    if (fd_ < 0) fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    // Checked on the descriptor, so the file tested is the very one that gets locked.
    if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) return;
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    // errno is read before close, which may overwrite it.
    if (errno == EWOULDBLOCK) state_ = State::TakenByAnother;
    close(fd_);
    fd_ = -1;
#endif
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace engine
