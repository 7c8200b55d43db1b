#include "engine/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace engine {
namespace {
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
    return errno == EACCES || errno == EROFS || errno == EPERM;
}

}  // namespace engine
