// Command-line options of build/throng and of the browser page (its address's ?flags become the
// same arguments), parsed once for every host.
#pragma once

#include <optional>
#include <string>

// --result: each stage ends with it as soon as gameplay starts (tests and pictures of the results).
enum class ForcedResult { None, Win, Fail };

struct AppOptions {
    bool help = false;
    bool headless = false;
    int frames = -1;  // --frames N: fixed-step frames to run (headless: of the empty scene without --stages)
    int stages = -1;  // --stages N: stages to play headless
    std::optional<unsigned long long> seed;
    std::optional<std::string> dataDir;
    ForcedResult forcedResult = ForcedResult::None;
    bool dumpSave = false;
    bool dumpAnalytics = false;
    std::optional<float> adsFill;  // --ads-fill 0..1
    bool demo = false;
    bool cheats = false;     // --cheats: open the developer cheat menu first
    std::string screenshot;  // --screenshot out.png
    std::string screen;      // --screen pause|skins|performance: the screenshot shows it open
    int width = 540, height = 960;
    bool sizeGiven = false;
    bool fullscreen = false;
    bool verbose = false;
    bool stateHash = false;             // --state-hash: headless stage lines also carry a hash of the world
    std::string record;                 // --record FILE: the run's last match is written there
    std::string replay;                 // --replay FILE: plays that match instead
    std::string shareUrl;               // --share-url URL: the page a shared replay's link opens
    std::optional<std::string> lang;    // --lang CODE: the language of this run
    bool reducedMotionDefault = false;  // until the player sets it (the page: prefers-reduced-motion)
};

// Parses argv; on a bad or unknown flag returns false and puts the reason in `error`.
bool ParseOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* UsageText();
