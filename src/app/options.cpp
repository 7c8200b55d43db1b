/*
 * Turns the argument list into an AppOptions, or into one line saying why it cannot. ParseOptions
 * walks the arguments, finds each in the kFlags table and lets that entry's handler check the
 * value and store it. When the whole list has been read, the Check functions refuse flags that do
 * not go together; this comes last because flags may stand in any order. The first problem ends
 * the parse with false and its text in `error`, and by then the flags before it have already been
 * written to the options.
 */
#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Takes a decimal whole number from min to max; `out` is written only on success, so the caller's
// value survives a bad argument. The empty string is refused up front because strtoll would give 0
// for it with `end` already on the terminator.
bool ParseInt(const char* s, long long min, long long max, long long& out) {
    if (!s || !*s) return false;
    // strtoll sets errno on overflow but does not clear it, so a value left by an earlier call
    // would reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    // "12x" stops with `end` on the x and is refused. A number too large for long long comes back
    // clamped to the largest one, which --seed allows as its max, so there errno alone tells the
    // overflow.
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

// Works as ParseInt does, for a fraction: the whole string must be used up and `out` stays as it
// was on failure.
bool ParseFloat(const char* s, float min, float max, float& out) {
    if (!s || !*s) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s, &end);
    // The range test is negated because strtof accepts "nan": both comparisons are false for it,
    // so it is refused here, while `v < min || v > max` would let it through.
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

// A screen is opened for a picture only.
bool CheckScreenFlag(const AppOptions& o, std::string& error) {
    // An empty string stands for a flag that was not given, here and in CheckReplayFlags.
    if (o.screen.empty() || !o.screenshot.empty()) return true;
    error = "--screen: only with --screenshot";
    return false;
}

// A replay is one match played by fixed steps: what may go with it.
bool CheckReplayFlags(const AppOptions& o, std::string& error) {
    if (o.record.empty() && o.replay.empty()) return true;
    // With both flags present this says --replay, but that case is refused first, so the message
    // using it names the one flag given.
    const char* flag = o.replay.empty() ? "--record" : "--replay";
    // The order decides which reason is told when several apply. `stages` starts at -1, so `< 1`
    // refuses a missing --stages as well as --stages 0. `seed` is an optional, so even --seed 0
    // counts as given, and sizeGiven tells an explicit --size 540x960 from the same default.
    if (!o.record.empty() && !o.replay.empty())
        error = "--record and --replay: one at a time";
    else if (o.headless && !o.record.empty() && o.stages < 1)
        error = "--record: needs --stages N (the last match of the run is written)";
    else if (o.forcedResult != ForcedResult::None)
        error = std::string(flag) + ": a forced --result is not a match to replay";
    else if (!o.replay.empty() && (o.stages >= 0 || o.seed || o.sizeGiven))
        error = "--replay: the replay brings its own stage, seed and screen size";
    else if (!o.replay.empty() && (o.demo || o.cheats))
        error = "--replay: the recorded input plays the match, not --demo or --cheats";
    else
        return true;
    return false;
}

}  // namespace

// Returns a string literal, which the caller must not free. Nothing ties the text to kFlags: a
// flag, range or default changed in the code has to be changed here by hand.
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
           "  --screen pause|skins|performance\n"
           "                          with --screenshot: open the pause panel, the shop's skins\n"
           "                          or the results' performance tab near the end\n"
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
           "  --record FILE           write the run's last match played to its end as a replay\n"
           "  --replay FILE           play that replay's match (window: keys 1 2 4 speed, Space\n"
           "                          pause, R restart, End skip); its stage line is the\n"
           "                          recording's, without what the results screens changed\n"
           "  --share-url URL         the browser page a shared replay's link opens (window: Share\n"
           "                          replay on the results writes the replay and prints the link)\n"
           "  --lang CODE             language of this run: en, es, pt-BR, fr, de, it, ru, tr, pl, id\n"
           "                          (default: the one picked in the pause panel, else the system's)\n"
           "  --verbose               info lines on stderr too\n"
           "  --help                  this text\n";
}

namespace {

// One flag: its name and what it does with its value (null for a flag without one). A handler
// returns false with the reason in `error`.
struct Flag {
    // Compared with the whole argument, so a value must be an argument of its own: "--seed=3"
    // matches no entry.
    const char* name;
    // ParseOptions takes the next argument just when this is set, so a handler with it set can
    // rely on a non-null value.
    const char* needs;  // what the value is, for "--x needs ..."; null: no value
    bool (*apply)(const char* value, AppOptions& o, std::string& error);
};

// Shared by the flags that count something; `flag` is there for the message only. The lower bound
// of 0 keeps -1 free to mean "not given", and the upper bound fits an int, so the cast below loses
// nothing.
bool SetCount(const char* flag, const char* v, int& out, std::string& error) {
    long long n = 0;
    if (!ParseInt(v, 0, 100000000, n)) {
        error = std::string(flag) + ": expected a whole number from 0 to 100000000, got '" + v + "'";
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

// Splits at the first x: "1080x1920" gives 1080 and 1920, while "800x600x2" leaves "600x2" for the
// height, which ParseInt refuses. A side left out is an empty string and is refused too. Both
// sides are parsed before either is stored, so a bad height does not leave a new width behind.
bool SetSize(const char* v, AppOptions& o, std::string& error) {
    const std::string s = v;
    const auto x = s.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(s.substr(0, x).c_str(), 64, 16384, w) ||
        !ParseInt(s.substr(x + 1).c_str(), 64, 16384, h)) {
        error = "--size: expected WxH with each side from 64 to 16384, got '" + s + "'";
        return false;
    }
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    o.sizeGiven = true;
    return true;
}

// clang-format off
const Flag kFlags[] = {
    {"--help", nullptr, [](const char*, AppOptions& o, std::string&) { return o.help = true; }},
    {"-h", nullptr, [](const char*, AppOptions& o, std::string&) { return o.help = true; }},
    {"--headless", nullptr, [](const char*, AppOptions& o, std::string&) { return o.headless = true; }},
    {"--demo", nullptr, [](const char*, AppOptions& o, std::string&) { return o.demo = true; }},
    {"--cheats", nullptr, [](const char*, AppOptions& o, std::string&) { return o.cheats = true; }},
    {"--fullscreen", nullptr, [](const char*, AppOptions& o, std::string&) { return o.fullscreen = true; }},
    {"--verbose", nullptr, [](const char*, AppOptions& o, std::string&) { return o.verbose = true; }},
    {"--state-hash", nullptr, [](const char*, AppOptions& o, std::string&) { return o.stateHash = true; }},
    {"--dump-save", nullptr, [](const char*, AppOptions& o, std::string&) { return o.dumpSave = true; }},
    {"--dump-analytics", nullptr, [](const char*, AppOptions& o, std::string&) { return o.dumpAnalytics = true; }},
    {"--frames", "a count", [](const char* v, AppOptions& o, std::string& e) { return SetCount("--frames", v, o.frames, e); }},
    {"--stages", "a count", [](const char* v, AppOptions& o, std::string& e) { return SetCount("--stages", v, o.stages, e); }},
    {"--seed", "a number", [](const char* v, AppOptions& o, std::string& e) {
         long long n = 0;
         // The upper bound is the largest long long, so the seed covers 0 to 2^63 - 1 and the cast
         // to unsigned keeps its value.
         if (!ParseInt(v, 0, 9223372036854775807LL, n)) {
             e = "--seed: expected a whole number, got '" + std::string(v) + "'";
             return false;
         }
         o.seed = static_cast<unsigned long long>(n);
         return true;
     }},
    {"--data-dir", "a directory", [](const char* v, AppOptions& o, std::string& e) {
         if (!*v) {
             e = "--data-dir: empty path";
             return false;
         }
         o.dataDir = v;
         return true;
     }},
    {"--result", "win or fail", [](const char* v, AppOptions& o, std::string& e) {
         const std::string r = v;
         if (r != "win" && r != "fail") {
             e = "--result: expected win or fail, got '" + r + "'";
             return false;
         }
         o.forcedResult = r == "win" ? ForcedResult::Win : ForcedResult::Fail;
         return true;
     }},
    {"--ads-fill", "a number from 0 to 1", [](const char* v, AppOptions& o, std::string& e) {
         float f = 0;
         if (!ParseFloat(v, 0.0f, 1.0f, f)) {
             e = "--ads-fill: expected a number from 0 to 1, got '" + std::string(v) + "'";
             return false;
         }
         o.adsFill = f;
         return true;
     }},
    {"--screenshot", "a file name", [](const char* v, AppOptions& o, std::string&) {
         o.screenshot = v;
         return true;
     }},
    {"--screen", "a screen name", [](const char* v, AppOptions& o, std::string& e) {
         const std::string name = v;
         if (name != "pause" && name != "skins" && name != "performance") {
             e = "--screen: expected pause, skins or performance, got '" + name + "'";
             return false;
         }
         o.screen = v;
         return true;
     }},
    {"--size", "WxH", SetSize},
    {"--record", "a file name", [](const char* v, AppOptions& o, std::string& e) {
         // An empty name would read as "no --record" in the later checks and the flag would be
         // dropped without a word; --replay refuses it for the same reason.
         if (!*v) {
             e = "--record: empty file name";
             return false;
         }
         o.record = v;
         return true;
     }},
    {"--replay", "a file name", [](const char* v, AppOptions& o, std::string& e) {
         if (!*v) {
             e = "--replay: empty file name";
             return false;
         }
         o.replay = v;
         return true;
     }},
    {"--share-url", "an http(s) address", [](const char* v, AppOptions& o, std::string& e) {
         // The page the link opens; its own fragment, if any, gives way to the replay's.
         const std::string url = v;
         // rfind with position 0 can match only at the start, which makes it a prefix test; an
         // address further inside the text does not count.
         const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
         if (!web || url.find_first_of(" \t\r\n") != std::string::npos) {
             e = "--share-url: expected an http:// or https:// address, got '" + url + "'";
             return false;
         }
         // Without a # find gives npos and substr keeps the whole address; "page#top" becomes
         // "page".
         o.shareUrl = url.substr(0, url.find('#'));
         return true;
     }},
    {"--lang", "a language code", [](const char* v, AppOptions& o, std::string& e) {
         // Only the shape is checked here: an unknown language plays in English with a warning.
         const std::string code = v;
         // Letters, hyphen and underscore only, 1 to 16 of them: "pt-BR" and "pt_BR" pass,
         // "de.UTF-8" fails on its dot and digit.
         const bool shaped = !code.empty() && code.size() <= 16 &&
                             code.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_") ==
                                 std::string::npos;
         if (!shaped) {
             e = "--lang: expected a language code such as de or pt-BR, got '" + code + "'";
             return false;
         }
         o.lang = code;
         return true;
     }},
};
// clang-format on

}  // namespace

// Starts at 1 to skip the program's name. A flag given twice is applied twice, so the last value
// stays. `o` should come in with its defaults, since flags that are absent leave their fields
// alone.
bool ParseOptions(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const Flag* flag = nullptr;
        // Runs through the whole table without stopping; the names in it differ, so at most one
        // entry matches.
        for (const Flag& f : kFlags)
            if (a == f.name) flag = &f;
        if (!flag) {
            error = "unknown option '" + a + "'";
            return false;
        }
        const char* value = nullptr;
        if (flag->needs) {
            if (i + 1 >= argc) {
                error = a + " needs " + flag->needs;
                return false;
            }
            // Moving i past the value keeps the loop from reading it as a flag. The value is taken
            // whatever it looks like: in "--seed --demo" the seed handler gets "--demo" and
            // refuses it.
            value = argv[++i];
        }
        if (!flag->apply(value, o, error)) return false;
    }
    return CheckCheatsFlag(o, error) && CheckScreenFlag(o, error) && CheckReplayFlags(o, error);
}
