/*
 * Runs the game in one of two ways: a real-time loop in a window until the player quits or a frame
 * count runs out, or a set number of frames off screen that ends in a PNG. Both install the URL
 * and haptics services, then create the window, the renderer that needs its GL context, and the
 * world, which the caller's setup fills. Each drawn frame then keeps one order: the caller's hook,
 * the engine's step, the rendering. In the window, SDL events pass through a feeder that turns
 * mouse and touch into one pointer.
 */
#include "render/window_app.h"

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
#include "engine/url_opener.h"
#include "engine/render_scale.h"
#include "engine/world.h"
#include "render/audio.h"
#include "render/gl_window.h"
#include "render/scene_renderer.h"
#include "render/ui_atlas.h"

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

// `out` is left alone when the result is false, so the caller must not read it then.
bool MapKey(SDL_Keycode k, engine::Key& out) {
    switch (k) {
        case SDLK_LEFT: out = engine::Key::Left; return true;
        case SDLK_RIGHT: out = engine::Key::Right; return true;
        case SDLK_UP: out = engine::Key::Up; return true;
        case SDLK_DOWN: out = engine::Key::Down; return true;
        case SDLK_w: out = engine::Key::W; return true;
        case SDLK_a: out = engine::Key::A; return true;
        case SDLK_s: out = engine::Key::S; return true;
        case SDLK_d: out = engine::Key::D; return true;
        case SDLK_SPACE: out = engine::Key::Space; return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: out = engine::Key::Escape; return true;  // the phone's back key pauses too
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = engine::Key::Enter; return true;
        case SDLK_F3: out = engine::Key::F3; return true;
        default: return false;
    }
}

// Window events to the engine's input model: mouse and the first touch drive the one pointer,
// in drawable pixels from the bottom-left corner.
class InputFeeder {
public:
    explicit InputFeeder(render::GlWindow& window) : window_(window) {}

    // SDL reports the mouse in window units from the top left, and a high-density screen has more
    // pixels than units. In an 800 x 600 window with 1600 x 1200 pixels, (100, 50) becomes (200,
    // 1100). A window without size scales by 1 instead of dividing by zero.
    engine::Vector2 FromWindow(float x, float y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        window_.WindowSize(ww, wh);
        window_.DrawableSize(dw, dh);
        const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
        return {x * sx, static_cast<float>(dh) - y * sy};
    }
    // Touch positions come as fractions of the window, so no window size is needed: (0.25, 0.25)
    // on 1600 x 1200 pixels is (400, 900).
    engine::Vector2 FromTouch(float nx, float ny) const {
        int dw = 1, dh = 1;
        window_.DrawableSize(dw, dh);
        return {nx * static_cast<float>(dw), (1.0f - ny) * static_cast<float>(dh)};
    }

    // At most one of mouseDown_ and touch_ is set: whichever presses first owns the pointer, and
    // the other is ignored until it lets go. Otherwise a click during a touch would send a second
    // press.
    void Handle(const SDL_Event& e, engine::Input& in) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || touch_) return;
                mouseDown_ = true;
                in.PointerDown(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
                in.PointerMove(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
                mouseDown_ = false;
                in.PointerUp(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
                if (touch_ || mouseDown_) return;
                touch_ = true;
                finger_ = e.tfinger.fingerId;
                in.PointerDown(FromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                // Only the finger that started the press moves or ends it. A second one still down
                // when the first lifts does not take over; it has to touch again.
                if (touch_ && e.tfinger.fingerId == finger_) in.PointerMove(FromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (!touch_ || e.tfinger.fingerId != finger_) return;
                touch_ = false;
                in.PointerUp(FromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) return;
                engine::Key k;
                if (!MapKey(e.key.keysym.sym, k)) return;
                if (e.type == SDL_KEYDOWN)
                    in.KeyDown(k);
                else
                    in.KeyUp(k);
                break;
            }
            default: break;
        }
    }

private:
    render::GlWindow& window_;
    bool mouseDown_ = false;
    bool touch_ = false;
    SDL_FingerID finger_ = 0;
};

// Takes a copy because it sorts. An even count averages the middle pair: 4, 1, 3, 2 gives 2.5. One
// slow frame hardly moves the result, unlike a mean.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int RunWindow(const AppOptions& options, const std::function<bool(engine::World&)>& setupGame,
              const std::function<void(engine::World&)>& beforeFrame) {
    // Touch arrives as touch; SDL's made-up mouse events would press the pointer twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The demo's autopilot rates the game too; it must not open the player's browser.
    if (options.demo)
        engine::InstallUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
    else
        engine::InstallUrlOpener(std::make_unique<SdlUrlOpener>());
    // A desktop has no vibration motor: pulses are dropped without a word.
    engine::InstallHaptics(std::make_unique<engine::NoHaptics>());
    render::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.fullscreen = options.fullscreen;
    config.title = options.demo ? "Throng (demo)" : "Throng";
    std::string error;
    auto window = render::GlWindow::Create(config, error);
    if (!window) {
        engine::Log::Error(error);
        return 1;
    }
    render::AudioPlayer audio;
    audio.Open();
    // Declared after the window, so an early return destroys the renderer first, while the context
    // it was set up in still exists.
    auto renderer = std::make_unique<render::SceneRenderer>();
    if (!renderer->Init(render::kDefaultFontPath)) return 1;

    int width = 0, height = 0;
    window->DrawableSize(width, height);
    engine::World world;
    world.SetScreenSize(width, height);
    if (setupGame && !setupGame(world)) return 1;

    InputFeeder feeder(*window);
    engine::RealTimeDriver driver(world);
    bool overlay = false;
    char overlayText[160] = {};
    // 0 marks that no half-second window has begun; the first reading then shows 0 instead of a
    // rate counted from the clock's own start.
    double fpsWindowStart = 0;
    int fpsFrames = 0;
    double fps = 0, frameMs = 0, renderMs = 0;
    auto previous = Clock::now();
    bool running = true;
    bool hidden = false;  // minimised or hidden: the match is paused and nothing is drawn
    // Starts at -1 so that a first setting of 0 or 1 counts as a change and reaches SDL.
    int swapInterval = -1;
    int framesLeft = options.frames;  // --frames N: quit after N frames (demo runs, measurements)
    // One change can bring several events, such as minimised and then hidden. The comparison lets
    // only real changes through, so the world is not paused or resumed twice.
    auto setHidden = [&](bool hide) {
        if (hide == hidden) return;
        hidden = hide;
        world.SetApplicationPaused(hide);
    };
    while (running) {
        // The game's frame-rate settings: vertical sync and a frame cap.
        const engine::FrameRateSettings& pace = engine::FrameRate::Current();
        if (pace.vSyncCount != swapInterval) {
            swapInterval = pace.vSyncCount;
            SDL_GL_SetSwapInterval(swapInterval > 0 ? 1 : 0);  // may be refused; then no vsync
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            // Esc and the back key reach the game (they open the pause panel); closing the window quits.
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F3) overlay = !overlay;
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The size is asked for again because the event carries window units, not
                    // pixels. The renderer and the world must get the same numbers, or layout and
                    // drawing would disagree.
                    window->DrawableSize(width, height);
                    world.SetScreenSize(width, height);
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                           e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    setHidden(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    setHidden(false);
                }
            }
            if (e.type == SDL_APP_WILLENTERBACKGROUND) setHidden(true);
            if (e.type == SDL_APP_DIDENTERFOREGROUND) setHidden(false);
            feeder.Handle(e, world.GetInput());
        }
        if (!running) break;
        // The wait takes no event out of the queue, so the next pass polls it as usual, and the
        // 250 ms limit keeps the loop turning without one. Neither the hook nor the engine step
        // runs meanwhile.
        if (hidden) {
            // Nothing to see: sleep until the window manager says something. The driver caps the
            // step after the wake-up, and the pause panel holds the match anyway.
            SDL_WaitEventTimeout(nullptr, 250);
            // Without this the time spent hidden would be reported as one huge frame.
            previous = Clock::now();
            continue;
        }
        if (beforeFrame) beforeFrame(world);
        driver.Frame();

        const auto t0 = Clock::now();
        renderer->SetRenderScale(engine::RenderScale::Current());
        // The overlay text was written at the end of the frame before, so its figures lag by one.
        renderer->Render(world, width, height, overlay ? overlayText : "");
        const auto t1 = Clock::now();
        // Swapping may wait for the screen, so it lies outside renderMs but inside frameMs, which
        // runs from one swap to the next.
        window->Swap();

        const auto now = Clock::now();
        frameMs = std::chrono::duration<double, std::milli>(now - previous).count();
        renderMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        previous = now;
        engine::RenderScale::ReportFrameTime(static_cast<float>(frameMs / 1000.0));
        const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
        ++fpsFrames;
        // Averaged over at least half a second to keep the figure steady: 30 frames in 0.5 s show
        // as 60.
        if (seconds - fpsWindowStart >= 0.5) {
            fps = fpsWindowStart > 0 ? fpsFrames / (seconds - fpsWindowStart) : 0;
            fpsWindowStart = seconds;
            fpsFrames = 0;
        }
        if (overlay || framesLeft >= 0)
            std::snprintf(overlayText, sizeof overlayText, "FPS %.0f\nframe %.1f ms\ndraw calls %d\nrender CPU %.2f ms",
                          fps, frameMs, renderer->Stats().drawCalls, renderMs);
        if (pace.targetFrameRate > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / pace.targetFrameRate);
            const auto spent = Clock::now() - now;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
        // A negative count means no limit. 3 goes down to 2, 1, 0 and stops after the third frame;
        // 0 still draws one. Hidden passes do not count, since they skip this line.
        if (framesLeft >= 0 && --framesLeft <= 0) running = false;
    }
    if (options.frames >= 0) {
        // What the F3 overlay showed last, for runs that end by themselves.
        std::string f3 = overlayText;
        for (char& c : f3)
            if (c == '\n') c = ',';
        std::printf("F3: %s\n", f3.c_str());
    }
    renderer.reset();  // while its GL context still exists
    return 0;
}

int RunScreenshot(const AppOptions& options, const std::function<bool(engine::World&)>& setupGame,
                  const std::function<void(engine::World&)>& beforeFrame) {
    if (options.screenshot.empty()) {
        engine::Log::Error("--screenshot needs a file name");
        return 1;
    }
    engine::InstallUrlOpener(std::make_unique<engine::RecordingUrlOpener>());  // a picture opens nothing
    engine::InstallHaptics(std::make_unique<engine::RecordingHaptics>());     // nor shakes
    render::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.offscreen = true;
    config.resizable = false;
    std::string error;
    auto window = render::GlWindow::Create(config, error);
    if (!window) {
        engine::Log::Error("Screenshot: " + error);
        return 1;
    }
    auto renderer = std::make_unique<render::SceneRenderer>();
    if (!renderer->Init(render::kDefaultFontPath)) return 1;
    int width = 0, height = 0;
    // The image takes the size the window really got, in pixels, which can differ from the one
    // asked for.
    window->DrawableSize(width, height);
    engine::World world;
    world.SetScreenSize(width, height);
    if (setupGame && !setupGame(world)) return 1;

    engine::FixedStepDriver driver(world);
    // At least one frame, since there must be something to read back; a negative count, no limit
    // in RunWindow, also becomes 1.
    const int frames = std::max(1, options.frames);
    std::vector<double> cpuMs, sceneMs;
    cpuMs.reserve(static_cast<size_t>(frames));
    sceneMs.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        if (beforeFrame) beforeFrame(world);
        driver.Frames(1);
        const auto t0 = Clock::now();
        renderer->SetRenderScale(engine::RenderScale::Current());
        renderer->Render(world, width, height);
        cpuMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        sceneMs.push_back(renderer->Stats().sceneMs);
        // The last frame is not swapped: after a swap the back buffer's contents are undefined,
        // and the picture is read from it next.
        if (i + 1 < frames) window->Swap();
    }
    std::vector<uint8_t> pixels;
    window->ReadPixels(width, height, pixels);
    // Copied out now, because the next line destroys the renderer that holds it.
    const int drawCalls = renderer->Stats().drawCalls;
    renderer.reset();
    if (!render::WritePng(options.screenshot, width, height, pixels)) return 1;
    // Own work is the renderer's share; the submit time adds what the GL driver does inside its
    // calls, which on a software driver includes the vertex processing a GPU would do.
    std::printf(
        "Screenshot %s: %dx%d after %d frames, %d draw calls; renderer CPU per frame: median %.3f ms own work, "
        "%.3f ms with GL submission\n",
        options.screenshot.c_str(), width, height, frames, drawCalls, Median(sceneMs), Median(cpuMs));
    return 0;
}
