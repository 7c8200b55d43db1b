// The browser page's main(): the arguments come from the page's address (?demo&seed=3&frames=600),
// the game runs through the same driver as the desktop's, the page hears of the stage (web/glue.js:
// wake lock, back gesture, offers between matches), and the probes below let the browser test look
// inside. With frames given, the page steps fixed frames and prints the simulation's median cost per
// frame after that many. An address whose fragment holds a replay (a shared link, glue.js hands it
// over) plays that match instead, saving nothing, then offers to play.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game_driver.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "arena/enemy.h"
#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "engine/input.h"
#include "engine/languages.h"
#include "engine/log.h"
#include "engine/replay.h"
#include "engine/storage.h"
#include "engine/text_table.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "platform/web/web_host.h"

// clang-format off
EM_JS(void, throng_stage_changed, (int stage), { Module.throngStageChanged(stage); });
EM_JS(void, throng_note, (const char* text), { Module.throngShowMessage(UTF8ToString(text), false); });
// The page's offer over the canvas: a line and one button (reload: the page starts afresh).
EM_JS(void, throng_offer, (const char* text, const char* caption, int reload), {
    Module.throngOffer(UTF8ToString(text), UTF8ToString(caption), reload !== 0);
});
// The page's own messages follow the game's language; the stored pick starts the next visit's.
EM_JS(void, throng_language_changed, (const char* code, const char* stored), {
    if (Module.throngLanguageChanged) Module.throngLanguageChanged(UTF8ToString(code), UTF8ToString(stored));
});
// clang-format on

namespace {

std::unique_ptr<GameDriver> g_game;
std::unique_ptr<ReplayViewer> g_viewer;  // a shared link's match, watched instead of the game
double g_lastStepMs = 0;                 // the last frame's simulation step (tools/web_budgets.mjs)

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

int LivingCrowds() {
    StageProgressManager* registry = GameManager::StageProgressManager();
    if (!registry) return 0;
    int n = registry->Player() && !registry->Player()->IsDead() ? 1 : 0;
    for (const auto& ref : registry->Enemies())
        if (Enemy* bot = ref.Get(); bot && !bot->IsDead()) ++n;
    return n;
}

// The stage as the page knows it (glue.js's Stage): 0 none yet, 1 the start screen, 2 a match
// running, 3 paused, 4 the level has ended (its results).
int PageStage() {
    const StageManager* stage = GameManager::StageManager();
    if (!stage) return 0;
    if (stage->isLevelEnded()) return 4;
    if (!stage->IsGameplayStarted()) return 1;
    return stage->isGamePaused() ? 3 : 2;
}

// The stream's text as one line for the page.
std::string OneLine(const std::ostringstream& s) {
    std::string line = s.str();
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// --frames N: the simulation's cost per frame, printed once after N frames.
struct StepCosts {
    int frames = -1;
    std::vector<double> simMs;
    int mostCrowds = 0;

    void Add(double ms) {
        if (frames < 0 || static_cast<int>(simMs.size()) >= frames) return;
        simMs.push_back(ms);
        mostCrowds = std::max(mostCrowds, LivingCrowds());
        if (static_cast<int>(simMs.size()) != frames) return;
        std::vector<double> sorted = simMs;
        std::sort(sorted.begin(), sorted.end());
        std::printf("Simulation per frame: median %.3f ms, p95 %.3f ms over %d frames, up to %d crowds\n",
                    Median(simMs), sorted[sorted.size() * 95 / 100], frames, mostCrowds);
        std::fflush(stdout);
    }
};

// Reports the page's stage to the page when it changes.
void ReportStage(int& reported) {
    if (const int stage = PageStage(); stage != reported) {
        reported = stage;
        throng_stage_changed(stage);
    }
}

// The shared link's replay made ready to watch; false with the reason in the console when it is
// not one this page can play.
bool LoadShared(AppOptions options, const std::string& bytes) {
    options.replay = "/tmp/shared.replay";
    options.stateHash = true;  // the stage line in the console carries the match's end state
    std::ostringstream err;
    int exitCode = 0;
    if (engine::WriteReplayFile(options.replay, bytes)) g_viewer = ReplayViewer::Load(options, err, exitCode);
    if (!g_viewer) engine::Log::Warning("shared replay: " + OneLine(err));
    return g_viewer != nullptr;
}

// The shared match on the page, its badge in the corner; at its end the page offers to play.
int WatchShared() {
    web::PageConfig page;
    page.watching = true;
    web::PageHooks hooks;
    hooks.setupGame = [](engine::World& world) {
        world.SetScreenSize(g_viewer->Width(), g_viewer->Height());
        std::ostringstream err;
        if (g_viewer->Start(world, std::cout, err)) return true;
        engine::Log::Warning("shared replay: " + OneLine(err));
        web::Fatal(engine::Tr("replay.cannot_play"));
        return false;
    };
    hooks.beforeFrame = [](engine::World& world) { g_viewer->BeforeStep(world); };
    hooks.afterStep = [reported = -1, offered = false](engine::World&, double) mutable {
        ReportStage(reported);
        if (offered || !g_viewer->Finished()) return;
        offered = true;
        throng_offer(engine::Tr("replay.over").c_str(), engine::Tr("replay.play").c_str(), 1);
    };
    const int code = web::RunPage(page, std::move(hooks));
    web::SetCornerText(engine::Tr("replay.badge"));
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        web::Fatal("throng: " + error);
        return 2;
    }
    web::InstallConsoleLog(options.verbose);
    setenv("THRONG_ASSETS", web::kAssetsDir, 1);
    // The browser's languages, best first, stand for the desktop's locale variables.
    const char* languages = emscripten_run_script_string(
        "(navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || "
        "''])"
        ".join(':')");
    if (languages && *languages) setenv("LANGUAGE", languages, 1);
    options.reducedMotionDefault =
        emscripten_run_script_int(
            "window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0") != 0;
    if (!options.dataDir) options.dataDir = web::kSaveDir;

    // A shared link: its match, or a word on why not once the game is up.
    const std::string fragment = emscripten_run_script_string("Module.throngSharedFragment || ''");
    std::string linkProblem;
    if (!fragment.empty()) {
        std::string bytes;
        if (!ReadShareFragment(fragment, bytes))
            linkProblem = "replay.not_a_link";
        else if (LoadShared(options, bytes))
            return WatchShared();
        else
            linkProblem = "replay.cannot_play";
    }

    // Data first: a faulty file is one line on the page, as on the desktop's stderr.
    std::ostringstream dataError;
    g_game = GameDriver::Load(options, GameDriver::StartTap::Player, dataError);
    if (!g_game) {
        web::Fatal(OneLine(dataError));
        return 1;
    }
    auto costs = std::make_shared<StepCosts>();
    costs->frames = options.frames;
    if (options.frames >= 0) costs->simMs.reserve(static_cast<size_t>(options.frames));

    web::PageConfig page;
    page.demo = options.demo;
    page.fixedFrames = options.frames;
    web::PageHooks hooks;
    hooks.setupGame = [linkProblem](engine::World& world) {
        std::ostringstream startError;
        if (!g_game->Start(world, startError)) {
            web::Fatal(OneLine(startError));
            return false;
        }
        // In the player's language, now that it is known. A link that is no replay passes as a
        // note; a replay that cannot be played stays on screen until dismissed.
        if (linkProblem == "replay.not_a_link") throng_note(engine::Tr(linkProblem).c_str());
        if (linkProblem == "replay.cannot_play")
            throng_offer(engine::Tr(linkProblem).c_str(), engine::Tr("replay.play").c_str(), 0);
        return true;
    };
    hooks.beforeFrame = [](engine::World& world) { g_game->BeforeFrame(world); };
    hooks.afterStep = [costs, reported = -1, language = std::string()](engine::World& world,
                                                                       double stepMs) mutable {
        g_game->AfterFrame(world);
        costs->Add(stepMs);
        g_lastStepMs = stepMs;
        ReportStage(reported);
        if (engine::Texts().Code() != language) {
            language = engine::Texts().Code();
            const std::string stored =
                engine::Storage::Settings().GetString(engine::kLanguageSettingKey).value_or("");
            throng_language_changed(language.c_str(), stored.c_str());
        }
    };
    return web::RunPage(page, std::move(hooks));
}

extern "C" {
// The page's calls (web/glue.js, web/phone.js).
EMSCRIPTEN_KEEPALIVE int throng_page_stage() {
    return PageStage();
}
// The phone's back gesture: the game's back key, as Esc on the desktop (the pause panel).
EMSCRIPTEN_KEEPALIVE void throng_page_back() {
    engine::World* world = web::PageWorld();
    if (!world || g_viewer) return;  // a watched match plays its recorded keys only
    world->GetInput().KeyDown(engine::Key::Escape);
    world->GetInput().KeyUp(engine::Key::Escape);
}

// The fragment of a link to the match whose results are on screen; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* throng_page_share_fragment() {
    static std::string fragment;
    fragment = g_game ? g_game->ShareFragment() : std::string();
    return fragment.c_str();
}
// A text of the game's, in the player's language, for the page's own buttons and notes.
EMSCRIPTEN_KEEPALIVE const char* throng_page_text(const char* key) {
    static std::string text;
    text = engine::Tr(key ? key : "");
    return text.c_str();
}

// Read-only probes for the browser test (called through Module.ccall).
EMSCRIPTEN_KEEPALIVE int throng_probe_setting(const char* key, int fallback) {
    return engine::Storage::Settings().GetInt(key).value_or(fallback);
}
// Where a visible button is, in canvas pixels from the bottom-left corner (axis 0: x, 1: y); -1 when
// it is not on screen. The test taps it there like a finger would.
EMSCRIPTEN_KEEPALIVE double throng_probe_button(const char* name, int axis) {
    engine::Vector2 center;
    engine::World* world = web::PageWorld();
    if (!world || !VisibleButtonCenter(*world, name, center)) return -1;
    return axis == 0 ? center.x : center.y;
}
// The world's clock: 0 frames stepped, 1 scaled seconds, 2 the last frame's unscaled step; 3 what
// that step cost, in milliseconds.
EMSCRIPTEN_KEEPALIVE double throng_probe_time(int which) {
    engine::World* world = web::PageWorld();
    if (!world) return -1;
    const engine::TimeState& t = world->Time();
    if (which == 3) return g_lastStepMs;
    return which == 0 ? static_cast<double>(t.frameCount) : which == 1 ? t.time : t.unscaledDeltaTime;
}
// The world's hash as the last match played here ended, 16 hex digits ("" before any).
EMSCRIPTEN_KEEPALIVE const char* throng_probe_end_state() {
    static char hex[17];
    const uint64_t state = g_game ? g_game->LastEndState() : 0;
    if (state == 0) return "";
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(state));
    return hex;
}
// Everything drawn under the object named `under` (an Image or a Label that shows; "": anywhere), as JSON:
// [{"g": the path of names from `under` down to it, "n": its name, "x", "y", "w", "h": its screen rect in
// canvas pixels from the bottom-left}], for the test to hold against the screen's edges.
EMSCRIPTEN_KEEPALIVE const char* throng_probe_drawn(const char* under) {
    static std::string json;
    json = "[";
    engine::World* world = web::PageWorld();
    engine::GameObject* top = nullptr;
    if (world) {
        std::vector<engine::GameObject*> stack(world->Roots().begin(), world->Roots().end());
        while (!stack.empty() && !top) {
            engine::GameObject* o = stack.back();
            stack.pop_back();
            if (o->Name() == under) top = o;
            for (auto& child : o->GetTransform().Children()) stack.push_back(&child->GetGameObject());
        }
    }
    if (world && (!*under || (top && top->ActiveInHierarchy()))) {
        std::vector<std::pair<engine::GameObject*, std::string>> stack;
        if (top) {
            for (auto& child : top->GetTransform().Children())
                stack.emplace_back(&child->GetGameObject(), child->GetGameObject().Name());
        } else {
            for (engine::GameObject* root : world->Roots()) stack.emplace_back(root, root->Name());
        }
        while (!stack.empty()) {
            auto [o, group] = stack.back();
            stack.pop_back();
            if (!o->ActiveInHierarchy() || o->IsDestroying()) continue;
            const auto* image = o->GetComponent<engine::Image>();
            const auto* label = o->GetComponent<engine::Label>();
            const bool shows = (image && image->IsActiveAndEnabled() && image->color.a > 0.01f) ||
                               (label && label->IsActiveAndEnabled() && label->color.a > 0.01f &&
                                !label->PlainText().empty());
            const auto* rect = o->GetComponent<engine::RectTransform>();
            if (shows && rect) {
                const engine::Rect r = rect->ScreenRect();
                std::ostringstream e;
                e << (json.size() > 1 ? "," : "") << "{\"g\":\"" << group << "\",\"n\":\"" << o->Name()
                  << "\",\"x\":" << r.x << ",\"y\":" << r.y << ",\"w\":" << r.width << ",\"h\":" << r.height
                  << "}";
                json += e.str();
            }
            for (auto& child : o->GetTransform().Children())
                stack.emplace_back(&child->GetGameObject(), group + "/" + child->GetGameObject().Name());
        }
    }
    json += "]";
    return json.c_str();
}
EMSCRIPTEN_KEEPALIVE int throng_probe_crowds() {
    return LivingCrowds();
}
EMSCRIPTEN_KEEPALIVE double throng_probe_player(int axis) {
    StageProgressManager* registry = GameManager::StageProgressManager();
    Player* player = registry ? registry->Player() : nullptr;
    if (!player) return 0;
    const engine::Vector3 p = player->Position();
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}
}
