// SDL's window events to the engine's input model: the mouse and the first finger drive the one
// pointer, in drawable pixels from the bottom-left corner; arrows, WASD, Esc (and the phone's back
// key), Enter and F3 become the engine's keys.
#pragma once

#include <SDL2/SDL_events.h>

namespace engine {
class Input;
}

namespace desktop {

class GlWindow;

class SdlInput {
public:
    explicit SdlInput(GlWindow& window) : window_(window) {}

    void Handle(const SDL_Event& e, engine::Input& in);

private:
    void HandleMouse(const SDL_Event& e, engine::Input& in);
    void HandleFinger(const SDL_Event& e, engine::Input& in);
    void HandleKey(const SDL_Event& e, engine::Input& in);

    GlWindow& window_;
    bool mouseDown_ = false;
    bool touch_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace desktop
