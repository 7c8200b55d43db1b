// An SDL window with an OpenGL 3.3 core context, its entry points loaded. With offscreen set the
// window is SDL's offscreen driver (an EGL pbuffer on Mesa), so drawing works with no display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace desktop {

struct WindowConfig {
    int width = 540, height = 960;
    bool offscreen = false;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    std::string title = "Throng";
};

class GlWindow {
public:
    // Null with the reason in `error` when SDL video, the window or a GL 3.3 core context is
    // unavailable.
    static std::unique_ptr<GlWindow> Create(const WindowConfig& config, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    // Pixels of the drawable (larger than the window's size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    void Swap();
    // The current back buffer as RGBA rows, top row first.
    void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;
    const std::string& RendererName() const { return rendererName_; }

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
    std::string rendererName_;
};

}  // namespace desktop
