#include "platform/desktop/window_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/frame_rate.h"
#include "engine/haptics.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render_scale.h"
#include "engine/url_opener.h"
#include "engine/world.h"
#include "platform/desktop/gl_window.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/sdl_input.h"
#include "render/png_file.h"
#include "render/scene_renderer.h"
#include "render/ui_atlas.h"

namespace desktop {

namespace {

// Store pages open in the system's handler through SDL; no shell is involved.
class SdlUrlOpener final : public engine::UrlOpener {
public:
    bool Open(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        engine::Log::Error(std::string("Could not open the store page: ") + SDL_GetError());
        return false;
    }
};

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The window's frame loop: events, the fixed 1/60 s steps the wall clock owes, the drawing, the F3
// figures and the game's frame cap. A minimised or hidden window pauses the match and draws nothing.
// Fixed steps make the match the player plays the one its replay plays headless.
class WindowLoop {
public:
    WindowLoop(GlWindow& window, render::SceneRenderer& renderer, engine::World& world,
               const HostConfig& config)
        : window_(window),
          renderer_(renderer),
          world_(world),
          input_(window),
          config_(config),
          framesLeft_(config.frames) {
        window_.DrawableSize(width_, height_);
    }

    void Run(const FrameHooks& hooks) {
        previous_ = Clock::now();
        stepClock_ = previous_;
        while (running_) {
            ApplyVsync();
            PollEvents();
            if (!running_) break;
            if (hidden_) {
                // Nothing to see: sleep until the window manager says something; the pause panel
                // holds the match anyway.
                SDL_WaitEventTimeout(nullptr, 250);
                previous_ = Clock::now();
                stepClock_ = previous_;  // the hidden time is owed no steps
                continue;
            }
            if (skipRequested_) {
                skipRequested_ = false;
                SkipToEnd(hooks);
                stepClock_ = Clock::now();
            }
            FixedSteps(hooks);
            DrawAndPace();
            if (framesLeft_ >= 0 && --framesLeft_ <= 0) running_ = false;
        }
    }

    // The loop ended for R: the host sets the match up again.
    bool RestartRequested() const { return restart_; }

    // What the F3 overlay showed last, on one line.
    std::string Figures() const {
        std::string f3 = overlayText_;
        for (char& c : f3)
            if (c == '\n') c = ',';
        return f3;
    }

private:
    // As many fixed steps as the wall clock (times a watched match's speed) has made room for since
    // the last frame; a stall costs time rather than a burst of steps.
    void FixedSteps(const FrameHooks& hooks) {
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - stepClock_).count();
        stepClock_ = now;
        const int steps = clock_.Take(paused_ ? 0.0 : elapsed * speed_, 4 * speed_ + 1);
        for (int i = 0; i < steps; ++i) Step(hooks);
    }

    void Step(const FrameHooks& hooks) {
        if (hooks.before) hooks.before(world_);
        world_.Step(clock_.StepSeconds());
        if (hooks.after) hooks.after(world_);
    }

    // End: the rest of the match at once (bounded: ten simulated minutes).
    void SkipToEnd(const FrameHooks& hooks) {
        for (int i = 0; i < 36000 && config_.matchOver && !config_.matchOver(); ++i) Step(hooks);
        clock_.Reset();
    }

    // Replay keys; false when the key is not one of them.
    bool HandleReplayKey(SDL_Keycode key) {
        if (!config_.watching) return false;
        if (key == SDLK_1 || key == SDLK_2 || key == SDLK_4)
            speed_ = key == SDLK_1 ? 1 : (key == SDLK_2 ? 2 : 4);
        else if (key == SDLK_SPACE)
            paused_ = !paused_;
        else if (key == SDLK_END)
            skipRequested_ = true;
        else if (key == SDLK_r)
            restart_ = true, running_ = false;
        else
            return false;
        return true;
    }

    // The corner's words: a message, a watched match's badge with its speed or pause, or the
    // share button on a match's results (and for a while what the click did).
    std::string_view Badge() {
        if (!config_.message.empty()) return config_.message;
        if (!config_.badge.empty()) {
            badgeText_ = config_.badge + (paused_ ? " ||" : " " + std::to_string(speed_) + "x");
            return badgeText_;
        }
        if (Clock::now() < shareSaidUntil_) return shareSaid_;
        badgeText_ = config_.shareCaption ? config_.shareCaption() : std::string();
        return badgeText_;
    }

    // A press or release on the corner while it shows the share button: the button's, not the
    // game's. The box is the renderer's corner box (scene_ui_pass.cpp), in drawable pixels.
    bool HandleShareClick(const SDL_Event& e) {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
        const bool up = e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP;
        if (!down && !up) return false;
        // A release goes where its press went.
        if (up && !sharePressed_) return false;
        const bool shown = config_.shareCaption && config_.badge.empty() && config_.message.empty() &&
                           !config_.shareCaption().empty();
        if (down && !shown) return false;
        int ww = 1, wh = 1;
        window_.WindowSize(ww, wh);
        float x = 0, y = 0;  // from the bottom-left, in drawable pixels
        if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP) {
            x = e.tfinger.x * static_cast<float>(width_);
            y = (1.0f - e.tfinger.y) * static_cast<float>(height_);
        } else {
            x = static_cast<float>(e.button.x) * static_cast<float>(width_) /
                static_cast<float>(std::max(ww, 1));
            y = static_cast<float>(height_) - static_cast<float>(e.button.y) * static_cast<float>(height_) /
                                                  static_cast<float>(std::max(wh, 1));
        }
        const float scale = static_cast<float>(height_) / 1920.0f, px = std::max(14.0f, 28.0f * scale);
        const bool inside = x >= 8 && x <= 8 + px * 10 && y >= 170 * scale && y <= 170 * scale + px * 4.2f;
        if (down) {
            if (inside) sharePressed_ = true;
            return inside;
        }
        sharePressed_ = false;
        if (inside && shown && config_.share) {
            shareSaid_ = config_.share();
            shareSaidUntil_ = Clock::now() + std::chrono::seconds(3);
        }
        return true;
    }

    // The game's frame-rate settings: vertical sync (the cap is in DrawAndPace).
    void ApplyVsync() {
        const engine::FrameRateSettings& pace = engine::FrameRate::Current();
        if (pace.vSyncCount == swapInterval_) return;
        swapInterval_ = pace.vSyncCount;
        SDL_GL_SetSwapInterval(swapInterval_ > 0 ? 1 : 0);  // may be refused; then no vsync
    }

    void PollEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running_ = false;
            // Esc and the back key reach the game (they open the pause panel); closing the window quits.
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F3) overlay_ = !overlay_;
            if (e.type == SDL_WINDOWEVENT) HandleWindowEvent(e.window);
            if (e.type == SDL_APP_WILLENTERBACKGROUND) SetHidden(true);
            if (e.type == SDL_APP_DIDENTERFOREGROUND) SetHidden(false);
            // A watched match takes no input from here: it plays the recording's.
            if (config_.watching) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) HandleReplayKey(e.key.keysym.sym);
                continue;
            }
            if (HandleShareClick(e)) continue;
            input_.Handle(e, world_.GetInput());
        }
    }

    void HandleWindowEvent(const SDL_WindowEvent& w) {
        if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            window_.DrawableSize(width_, height_);
            // A watched match keeps the recording's screen: the game's layout is part of the match.
            if (!config_.watching) world_.SetScreenSize(width_, height_);
        } else if (w.event == SDL_WINDOWEVENT_MINIMIZED || w.event == SDL_WINDOWEVENT_HIDDEN) {
            SetHidden(true);
        } else if (w.event == SDL_WINDOWEVENT_RESTORED || w.event == SDL_WINDOWEVENT_SHOWN) {
            SetHidden(false);
        }
    }

    void SetHidden(bool hide) {
        if (hide == hidden_) return;
        hidden_ = hide;
        // A watched match just stops stepping; the pause panel would be input the recording lacks.
        if (!config_.watching) world_.SetApplicationPaused(hide);
    }

    void DrawAndPace() {
        const auto t0 = Clock::now();
        renderer_.SetRenderScale(engine::RenderScale::Current());
        renderer_.Render(world_, width_, height_, overlay_ ? std::string_view(overlayText_) : Badge());
        const auto t1 = Clock::now();
        window_.Swap();

        const auto now = Clock::now();
        const double frameMs = std::chrono::duration<double, std::milli>(now - previous_).count();
        const double renderMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        previous_ = now;
        engine::RenderScale::ReportFrameTime(static_cast<float>(frameMs / 1000.0));
        const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
        ++fpsFrames_;
        if (seconds - fpsWindowStart_ >= 0.5) {
            fps_ = fpsWindowStart_ > 0 ? fpsFrames_ / (seconds - fpsWindowStart_) : 0;
            fpsWindowStart_ = seconds;
            fpsFrames_ = 0;
        }
        if (overlay_ || framesLeft_ >= 0)
            std::snprintf(overlayText_, sizeof overlayText_,
                          "FPS %.0f\nframe %.1f ms\ndraw calls %d\ntriangles %lld\nrender CPU %.2f ms", fps_,
                          frameMs, renderer_.Stats().drawCalls, renderer_.Stats().triangles, renderMs);
        const engine::FrameRateSettings& pace = engine::FrameRate::Current();
        if (pace.targetFrameRate > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / pace.targetFrameRate);
            const auto spent = Clock::now() - now;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }

    GlWindow& window_;
    render::SceneRenderer& renderer_;
    engine::World& world_;
    SdlInput input_;
    const HostConfig& config_;
    Clock::time_point stepClock_;
    engine::StepAccumulator clock_;  // wall-clock seconds (times the speed) not yet stepped
    int speed_ = 1;
    bool paused_ = false;
    bool skipRequested_ = false;
    bool restart_ = false;
    std::string badgeText_;
    std::string shareSaid_;
    Clock::time_point shareSaidUntil_{};
    bool sharePressed_ = false;
    int width_ = 0, height_ = 0;
    bool running_ = true;
    bool hidden_ = false;
    bool overlay_ = false;
    char overlayText_[160] = {};
    int swapInterval_ = -1;
    int framesLeft_;  // --frames N: quit after N frames (demo runs, measurements)
    Clock::time_point previous_;
    double fpsWindowStart_ = 0;
    int fpsFrames_ = 0;
    double fps_ = 0;
};

// The GL window (on screen or offscreen) and the renderer drawing into it; the renderer goes first,
// while its GL context still exists.
struct Surface {
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<render::SceneRenderer> renderer;
    ~Surface() { renderer.reset(); }
};

// False with the reason logged (after `what`) when the window or the renderer cannot be made.
bool OpenSurface(const WindowConfig& config, const char* what, Surface& out) {
    std::string error;
    out.window = GlWindow::Create(config, error);
    if (!out.window) {
        engine::Log::Error(what + error);
        return false;
    }
    out.renderer = std::make_unique<render::SceneRenderer>();
    return out.renderer->Init(render::kDefaultFontPath);
}

// A world on the window's pixels, or on a watched match's recorded screen whatever the window's
// pixels are, set up by the caller's game; null when the game cannot start.
std::unique_ptr<engine::World> SetUpWorld(const GlWindow& window, const HostConfig& config,
                                          const SetupGame& setupGame) {
    int width = 0, height = 0;
    window.DrawableSize(width, height);
    auto world = std::make_unique<engine::World>();
    if (config.watching)
        world->SetScreenSize(config.width, config.height);
    else
        world->SetScreenSize(width, height);
    if (setupGame && !setupGame(*world)) return nullptr;
    return world;
}

}  // namespace

int RunWindow(const HostConfig& config, const SetupGame& setupGame, const FrameHooks& hooks) {
    // Touch arrives as touch; SDL's made-up mouse events would press the pointer twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The demo's autopilot rates the game too; it must not open the player's browser.
    if (config.demo)
        engine::InstallUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
    else
        engine::InstallUrlOpener(std::make_unique<SdlUrlOpener>());
    // A desktop has no vibration motor: pulses are dropped without a word.
    engine::InstallHaptics(std::make_unique<engine::NoHaptics>());
    WindowConfig windowConfig;
    windowConfig.width = config.width;
    windowConfig.height = config.height;
    windowConfig.fullscreen = config.fullscreen;
    windowConfig.resizable = !config.watching;
    windowConfig.title = config.demo ? "Throng (demo)" : "Throng";
    Surface surface;
    if (!OpenSurface(windowConfig, "", surface)) return 1;
    AudioDevice audio;
    audio.Open();

    // R in a watched match: a new world, set up again, plays it from the start.
    for (bool again = true; again;) {
        const std::unique_ptr<engine::World> world = SetUpWorld(*surface.window, config, setupGame);
        if (!world) return 1;
        WindowLoop loop(*surface.window, *surface.renderer, *world, config);
        loop.Run(hooks);
        again = loop.RestartRequested();
        if (!again && config.frames >= 0) std::printf("F3: %s\n", loop.Figures().c_str());
    }
    return 0;
}

int RunScreenshot(const HostConfig& options, const SetupGame& setupGame, const FrameHooks& hooks) {
    if (options.screenshot.empty()) {
        engine::Log::Error("--screenshot needs a file name");
        return 1;
    }
    engine::InstallUrlOpener(std::make_unique<engine::RecordingUrlOpener>());  // a picture opens nothing
    engine::InstallHaptics(std::make_unique<engine::RecordingHaptics>());      // nor shakes
    WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.offscreen = true;
    config.resizable = false;
    Surface surface;
    if (!OpenSurface(config, "Screenshot: ", surface)) return 1;
    GlWindow* window = surface.window.get();
    std::unique_ptr<render::SceneRenderer>& renderer = surface.renderer;
    int width = 0, height = 0;
    window->DrawableSize(width, height);
    const std::unique_ptr<engine::World> owned = SetUpWorld(*window, options, setupGame);
    if (!owned) return 1;
    engine::World& world = *owned;

    engine::FixedStepDriver driver(world);
    const int frames = std::max(1, options.frames);
    std::vector<double> cpuMs, sceneMs;
    cpuMs.reserve(static_cast<size_t>(frames));
    sceneMs.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        if (hooks.before) hooks.before(world);
        driver.Frames(1);
        if (hooks.after) hooks.after(world);
        const auto t0 = Clock::now();
        renderer->SetRenderScale(engine::RenderScale::Current());
        renderer->Render(world, width, height);
        cpuMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        sceneMs.push_back(renderer->Stats().sceneMs);
        if (i + 1 < frames) window->Swap();
    }
    std::vector<uint8_t> pixels;
    window->ReadPixels(width, height, pixels);
    const int drawCalls = renderer->Stats().drawCalls;
    const long long triangles = renderer->Stats().triangles;
    renderer.reset();
    if (!render::WritePng(options.screenshot, width, height, pixels)) return 1;
    // Own work is the renderer's share; the submit time adds what the GL driver does inside its
    // calls, which on a software driver includes the vertex processing a GPU would do.
    std::printf(
        "Screenshot %s: %dx%d after %d frames, %d draw calls, %lld model triangles; renderer CPU per frame: "
        "median %.3f ms own work, %.3f ms with GL submission\n",
        options.screenshot.c_str(), width, height, frames, drawCalls, triangles, Median(sceneMs),
        Median(cpuMs));
    return 0;
}

}  // namespace desktop
