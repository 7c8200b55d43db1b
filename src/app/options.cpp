#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool ParseInt(const char* s, long long min, long long max, long long& out) {
    if (!s || !*s) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool ParseFloat(const char* s, float min, float max, float& out) {
    if (!s || !*s) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s, &end);
    if (errno != 0 || *end != '\0' || !(v >= min && v <= max)) return false;
    out = v;
    return true;
}

// The cheat menu waits for taps: headless nothing would ever leave it.
bool CheckCheatsFlag(const AppOptions& o, std::string& error) {
    if (!o.cheats || !o.headless) return true;
    error = "--cheats: the cheat menu needs the window (or --screenshot), not --headless";
    return false;
}

}  // namespace

const char* UsageText() {
    return "usage: throng [options]\n"
           "  (no options)            open the game window\n"
           "  --demo                  let the autopilot play in the window\n"
           "  --cheats                open the developer cheat menu first (also: five taps in the\n"
           "                          top-left corner)\n"
           "  --size WxH              window size in pixels (default 540x960); headless: the\n"
           "                          screen the camera projects onto (default 1080x1920)\n"
           "  --fullscreen            fullscreen window\n"
           "  --screenshot FILE.png   render --frames N frames offscreen and write a PNG\n"
           "  --headless              no window; simulate as fast as the CPU allows\n"
           "  --frames N              frames to run (headless: of an empty scene unless --stages)\n"
           "  --stages N              headless: play N stages in a row, one JSON line each\n"
           "  --result win|fail       end each stage with this result once gameplay starts\n"
           "  --seed S                seed of the random source (repeatable runs)\n"
           "  --data-dir DIR          where saves and logs live (default $XDG_DATA_HOME/throng)\n"
           "  --dump-save             print every stored key with its type and value, then exit\n"
           "  --dump-analytics        print the recorded analytics events as JSON lines, then exit\n"
           "  --ads-fill 0..1         fill rate of the simulated ad network\n"
           "  --state-hash            headless: each stage line also gives a hash of the world\n"
           "  --verbose               info lines on stderr too\n"
           "  --help                  this text\n";
}

bool ParseOptions(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--cheats") {
            o.cheats = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--state-hash") {
            o.stateHash = true;
        } else if (a == "--dump-save") {
            o.dumpSave = true;
        } else if (a == "--dump-analytics") {
            o.dumpAnalytics = true;
        } else if (a == "--frames" || a == "--stages") {
            const char* v = value("a count");
            if (!v) return false;
            if (!ParseInt(v, 0, 100000000, n)) {
                error = a + ": expected a whole number from 0 to 100000000, got '" + v + "'";
                return false;
            }
            (a == "--frames" ? o.frames : o.stages) = static_cast<int>(n);
        } else if (a == "--seed") {
            const char* v = value("a number");
            if (!v) return false;
            if (!ParseInt(v, 0, 9223372036854775807LL, n)) {
                error = "--seed: expected a whole number, got '" + std::string(v) + "'";
                return false;
            }
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--data-dir") {
            const char* v = value("a directory");
            if (!v) return false;
            if (!*v) {
                error = "--data-dir: empty path";
                return false;
            }
            o.dataDir = v;
        } else if (a == "--result") {
            const char* v = value("win or fail");
            if (!v) return false;
            std::string r = v;
            if (r != "win" && r != "fail") {
                error = "--result: expected win or fail, got '" + r + "'";
                return false;
            }
            o.forcedResult = r;
        } else if (a == "--ads-fill") {
            const char* v = value("a number from 0 to 1");
            if (!v) return false;
            float f = 0;
            if (!ParseFloat(v, 0.0f, 1.0f, f)) {
                error = "--ads-fill: expected a number from 0 to 1, got '" + std::string(v) + "'";
                return false;
            }
            o.adsFill = f;
        } else if (a == "--screenshot") {
            const char* v = value("a file name");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--size") {
            const char* v = value("WxH");
            if (!v) return false;
            std::string s = v;
            auto x = s.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(s.substr(0, x).c_str(), 64, 16384, w) ||
                !ParseInt(s.substr(x + 1).c_str(), 64, 16384, h)) {
                error = "--size: expected WxH with each side from 64 to 16384, got '" + s + "'";
                return false;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            o.sizeGiven = true;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return CheckCheatsFlag(o, error);
}
