#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/haptics.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/text_table.h"
#include "engine/url_opener.h"
#include "engine/world.h"
#include "platform/web/save_watch.h"
#include "platform/web/web_audio.h"
#include "render/scene_renderer.h"
#include "render/ui_atlas.h"

// clang-format off
EM_JS(void, throng_show_message, (const char* text, int fatal), {
    Module.throngShowMessage(UTF8ToString(text), fatal !== 0);
});
EM_JS(int, throng_storage_persistent, (), { return Module.throngStoragePersistent ? 1 : 0; });
EM_JS(int, throng_open_url, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener");
    return w ? 1 : 0;
});
// Phones without a motor, desktop browsers and pages not yet touched have no vibration (or refuse
// it): the call is skipped, never an error.
EM_JS(void, throng_vibrate, (int ms), {
    try {
        if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
        if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
        navigator.vibrate(ms);
    } catch (e) {
    }
});
EM_JS(void, throng_save_changed, (), { Module.throngSaveChanged(); });
EM_JS(void, throng_first_frame, (), { Module.throngFirstFrame(); });
EM_JS(void, throng_console, (int level, const char* text), {
    const line = UTF8ToString(text);
    if (level >= 2) console.error(line); else if (level === 1) console.warn(line); else console.log(line);
});
// clang-format on

namespace {

constexpr const char* kCanvas = "#canvas";

// Log lines to the browser console at their own level (stderr would make every line a warning).
class ConsoleSink final : public engine::LogSink {
public:
    explicit ConsoleSink(engine::LogLevel least) : least_(least) {}
    void Write(engine::LogLevel level, std::string_view message) override {
        if (level < least_) return;
        throng_console(static_cast<int>(level), std::string(message).c_str());
    }

private:
    engine::LogLevel least_;
};

bool MapKey(const char* code, engine::Key& out) {
    struct Entry {
        const char* code;
        engine::Key key;
    };
    static const Entry keys[] = {
        {"ArrowLeft", engine::Key::Left}, {"ArrowRight", engine::Key::Right},
        {"ArrowUp", engine::Key::Up},     {"ArrowDown", engine::Key::Down},
        {"KeyW", engine::Key::W},         {"KeyA", engine::Key::A},
        {"KeyS", engine::Key::S},         {"KeyD", engine::Key::D},
        {"Space", engine::Key::Space},    {"Escape", engine::Key::Escape},
        {"Enter", engine::Key::Enter},    {"NumpadEnter", engine::Key::Enter},
        {"F3", engine::Key::F3},
    };
    for (const Entry& e : keys)
        if (std::strcmp(code, e.code) == 0) {
            out = e.key;
            return true;
        }
    return false;
}

struct WebApp {
    web::PageConfig config;
    web::PageHooks hooks;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<render::SceneRenderer> renderer;
    // Fixed 1/60 s steps as the page's clock owes them (one a frame with fixedFrames): the match
    // played is the one its replay plays on any host.
    engine::StepAccumulator clock;
    double lastNow = -1;  // the last animation frame's clock, in ms; -1: none since start or hiding
    web::WebAudio audio;
    int width = 0, height = 0;
    std::string cornerText;
    bool persistent = false;
    bool firstFrame = true;
    // The page is hidden (another tab, the phone's home screen): the match is paused and nothing is
    // stepped or drawn, as the desktop does for a minimised window.
    bool hidden = false;
    // Pointer: the mouse or the first finger down.
    bool mouseDown = false;
    bool touching = false;
    int finger = 0;
    // The last drawn frame's parts, once a measuring tool asked for them (two more clock reads a
    // frame): steps, their ms, the drawing's ms.
    bool timeFrames = false;
    int lastSteps = 0;
    double lastStepsMs = 0, lastRenderMs = 0;

    // CSS pixels inside the canvas (from its top-left) to the engine's drawable pixels from the
    // bottom-left.
    engine::Vector2 FromCss(double x, double y) const {
        double cssW = 1, cssH = 1;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        const double sx = cssW > 0 ? width / cssW : 1, sy = cssH > 0 ? height / cssH : 1;
        return {static_cast<float>(x * sx), static_cast<float>(height - y * sy)};
    }

    void Resize() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, 4.0);
        // Bounded: a canvas beyond WebGL's limits would fail to draw anyway.
        width = static_cast<int>(std::lround(std::clamp(cssW * ratio, 1.0, 8192.0)));
        height = static_cast<int>(std::lround(std::clamp(cssH * ratio, 1.0, 8192.0)));
        emscripten_set_canvas_element_size(kCanvas, width, height);
        if (world && !config.watching) world->SetScreenSize(width, height);
    }

    void SetHidden(bool hide) {
        if (hide == hidden) return;
        hidden = hide;
        audio.SetPaused(hide);
        if (!config.watching) world->SetApplicationPaused(hide);
    }

    void Frame() {
        // Browsers normally send no animation frames to a hidden page; one that does gets nothing
        // stepped or drawn either. The pause panel holds the match meanwhile.
        if (hidden) {
            lastNow = -1;
            return;
        }
        const double now = emscripten_get_now();
        const int steps = config.fixedFrames >= 0
                              ? 1
                              : clock.Take(lastNow < 0 ? 0.0 : (now - lastNow) / 1000.0, kMostStepsPerFrame);
        lastNow = now;
        double stepsMs = 0;
        for (int i = 0; i < steps; ++i) {
            if (hooks.beforeFrame) hooks.beforeFrame(*world);
            const double t0 = emscripten_get_now();
            world->Step(clock.StepSeconds());
            const double t1 = emscripten_get_now();
            stepsMs += t1 - t0;
            if (hooks.afterStep) hooks.afterStep(*world, t1 - t0);
        }
        const double r0 = timeFrames ? emscripten_get_now() : 0;
        renderer->Render(*world, width, height, cornerText);
        if (timeFrames) lastRenderMs = emscripten_get_now() - r0;
        lastSteps = steps;
        lastStepsMs = stepsMs;
        if (firstFrame) {
            firstFrame = false;
            throng_first_frame();
        }
        if (web::TakeSaveChanged() && persistent) throng_save_changed();
    }
    // A phone that stalls past this (12 fps) loses the time instead of catching up in a burst.
    static constexpr int kMostStepsPerFrame = 5;
};

WebApp* app = nullptr;

void FrameThunk() {
    app->Frame();
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    engine::Input& in = app->world->GetInput();
    // Browsers let audio start on a finger's release, not on its touch.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) app->audio.Unlock();
    if (app->config.watching) return EM_TRUE;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const engine::Vector2 p = app->FromCss(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (app->touching || app->mouseDown) continue;
            app->touching = true;
            app->finger = t.identifier;
            in.PointerDown(p);
        } else if (app->touching && t.identifier == app->finger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                in.PointerMove(p);
            } else {
                app->touching = false;
                in.PointerUp(p);
            }
        }
    }
    return EM_TRUE;  // no page scroll or zoom, and no made-up mouse events after it
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    engine::Input& in = app->world->GetInput();
    if (app->config.watching) {
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) app->audio.Unlock();
        return EM_FALSE;
    }
    const engine::Vector2 p = app->FromCss(e->targetX, e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0 || app->touching || app->mouseDown) return EM_FALSE;
            app->mouseDown = true;
            in.PointerDown(p);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (app->mouseDown) in.PointerMove(p);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            app->audio.Unlock();
            [[fallthrough]];
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            if (!app->mouseDown || (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button != 0)) return EM_FALSE;
            app->mouseDown = false;
            in.PointerUp(p);
            return EM_TRUE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    engine::Key k;
    if (!MapKey(e->code, k)) return EM_FALSE;
    app->audio.Unlock();
    if (e->repeat || app->config.watching) return EM_TRUE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN)
        app->world->GetInput().KeyDown(k);
    else
        app->world->GetInput().KeyUp(k);
    return EM_TRUE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    app->Resize();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    app->SetHidden(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
    emscripten_cancel_main_loop();
    throng_show_message(engine::Tr("web.context_lost").c_str(), 1);
    return EM_TRUE;
}

bool CreateContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_TRUE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // so a screenshot between frames sees the frame
    // WebGL 2 has all the renderer needs; turning every extension on costs the start ~50 ms.
    attrs.enableExtensionsByDefault = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    return context > 0 && emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

// Store links, vibration and sound: the page's own.
void InstallDevices(WebApp& a) {
    a.audio.Install();
    // Store links (checked for their form before they get here) open in a new tab.
    struct PageUrlOpener : engine::UrlOpener {
        bool Open(const std::string& url) override { return throng_open_url(url.c_str()) != 0; }
    };
    if (!a.config.demo) engine::InstallUrlOpener(std::make_unique<PageUrlOpener>());
    struct PageHaptics : engine::Haptics {
        void Vibrate(int milliseconds) override { throng_vibrate(milliseconds); }
    };
    engine::InstallHaptics(std::make_unique<PageHaptics>());
}

void InstallCallbacks() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseleave_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, OnContextLost);
}

}  // namespace

// The last drawn frame, for the page's measuring tools (tools/web_frame_profile.mjs): 0 its steps,
// 1 their milliseconds, 2 the drawing's milliseconds (-1 first turns the drawing's timing on).
extern "C" EMSCRIPTEN_KEEPALIVE double throng_probe_frame(int which) {
    if (!app) return -1;
    if (which < 0) app->timeFrames = true;
    return which == 0 ? app->lastSteps : which == 1 ? app->lastStepsMs : app->lastRenderMs;
}

namespace web {

void InstallConsoleLog(bool verbose) {
    engine::Log::AddSink(
        std::make_unique<ConsoleSink>(verbose ? engine::LogLevel::Info : engine::LogLevel::Warning));
}

void Fatal(const std::string& message) {
    engine::Log::Error(message);
    throng_show_message(message.c_str(), 1);
}

int RunPage(const PageConfig& config, PageHooks hooks) {
    auto owned = std::make_unique<WebApp>();
    WebApp& a = *owned;
    a.config = config;
    a.hooks = std::move(hooks);
    if (!CreateContext()) {
        Fatal(engine::Tr("web.no_webgl2"));
        return 1;
    }
    a.persistent = throng_storage_persistent() != 0;
    if (!InstallSaveWatch()) {
        engine::Log::Warning("save changes cannot be watched; progress is kept in memory only");
        a.persistent = false;
    }
    a.renderer = std::make_unique<render::SceneRenderer>();
    if (!a.renderer->Init(render::kDefaultFontPath, render::kBakedIconCellsPath)) {
        Fatal(engine::Tr("web.graphics_failed"));
        return 1;
    }
    a.renderer->SetSoleContext(true);
    a.renderer->SetSceneTiming(false);
    a.world = std::make_unique<engine::World>();
    a.Resize();
    if (a.hooks.setupGame && !a.hooks.setupGame(*a.world)) return 1;
    InstallDevices(a);

    app = owned.release();  // lives as long as the page
    InstallCallbacks();
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
        app->SetHidden(true);
    emscripten_set_main_loop(FrameThunk, 0, EM_FALSE);
    return 0;
}

engine::World* PageWorld() {
    return app ? app->world.get() : nullptr;
}

void SetCornerText(std::string text) {
    if (app) app->cornerText = std::move(text);
}

}  // namespace web
