/*
 * Brings up SDL video, a window and its GL context in that order, then loads the GL functions and
 * checks the version. Create stores what it has acquired in the half-built object as it goes, so
 * an early return lets the destructor release exactly that much. The other methods pass straight
 * to SDL or GL and rely on a Create that succeeded. ReadPixels also needs this context to be
 * current.
 */
#include "platform/desktop/gl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/log.h"
#include "render/gl.h"

namespace desktop {

std::unique_ptr<GlWindow> GlWindow::Create(const WindowConfig& config, std::string& error) {
    // The last argument 0 keeps a driver already named in the environment. This must come before
    // the video start, which is when SDL reads the variable.
    if (config.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::unique_ptr<GlWindow> w(new GlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return nullptr;
    }
    // Set only after a successful start, so the destructor never gives back a subsystem this
    // object did not take.
    w->ownsVideo_ = true;
    if (!config.offscreen) {
        // With no display SDL may still start a driver that shows nothing (offscreen, dummy); a
        // window nobody can see would run forever, so say what to do instead. Asking for such a
        // driver on purpose (SDL_VIDEODRIVER) is honoured.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const bool invisible =
            driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                       SDL_strcmp(driver, "evdev") == 0);
        // The names must match exactly: asking for "dummy" and getting "dummy" passes, while an
        // unset variable with "offscreen" picked is refused.
        if (invisible && !(asked && SDL_strcmp(asked, driver) == 0)) {
            error =
                std::string("No display found (SDL picked the '") + driver +
                "' video driver): try --headless --stages 5, or --screenshot shot.png --frames 300 --demo";
            return nullptr;
        }
    }
    // SDL uses these attributes when it makes the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config.offscreen) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  config.width, config.height, flags);
    if (!w->window_) {
        error = std::string("The window could not be created: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("No OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    const char* missing = nullptr;
    // Function lookup needs a current context; SDL_GL_CreateContext has just made this one
    // current.
    if (!gl::Load(&SDL_GL_GetProcAddress, &missing)) {
        error = std::string("OpenGL function missing: ") + (missing ? missing : "?");
        return nullptr;
    }
    GLint major = 0, minor = 0;
    gl::GetIntegerv(GL_MAJOR_VERSION, &major);
    gl::GetIntegerv(GL_MINOR_VERSION, &minor);
    // A driver may hand out a context older than the one asked for. 3.2 is refused and 4.6 passes;
    // if the queries write nothing, the zeros are refused too.
    if (major < 3 || (major == 3 && minor < 3)) {
        error =
            "OpenGL 3.3 is needed, the driver gives " + std::to_string(major) + "." + std::to_string(minor);
        return nullptr;
    }
    const GLubyte* name = gl::GetString(GL_RENDERER);
    w->rendererName_ = name ? reinterpret_cast<const char*>(name) : "unknown";
    if (!config.offscreen) SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);  // may be refused; then no vsync
    return w;
}

GlWindow::~GlWindow() {
    // Reverse order of creation: the context goes before its window, and both before the video
    // subsystem they depend on.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}
void GlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}
void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

// Call it before Swap, since the back buffer's content is undefined afterwards. The caller gives
// the size, normally the one from DrawableSize; rgba is resized to width * height * 4 bytes.
void GlWindow::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(height));
    // Rows are then packed with no padding, whatever alignment was set earlier, which matches the
    // size of raw.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's first row is the bottom one.
    rgba.resize(raw.size());
    // With a height of 960, output row 0 comes from raw row 959 and output row 959 from raw row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
}

}  // namespace desktop
