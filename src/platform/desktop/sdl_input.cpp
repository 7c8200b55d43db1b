/*
 * Turns SDL mouse, touch and key events into pointer and key calls on the engine's input. Handle
 * sorts an event by type and passes it to one of three handlers, which convert positions with
 * FromWindow or FromTouch and keys with MapKey. Mouse and touch share one pointer: mouseDown_ and
 * touch_ record which of them holds it, and they are never both true. A press claims the pointer
 * and only the matching release frees it, so the engine gets no release without a press.
 */
#include "platform/desktop/sdl_input.h"

#include "engine/input.h"
#include "engine/math.h"
#include "platform/desktop/gl_window.h"

namespace desktop {

namespace {

// Leaves out untouched when it returns false, so callers must check the result before using the
// key.
bool MapKey(SDL_Keycode k, engine::Key& out) {
    switch (k) {
        case SDLK_LEFT:
            out = engine::Key::Left;
            return true;
        case SDLK_RIGHT:
            out = engine::Key::Right;
            return true;
        case SDLK_UP:
            out = engine::Key::Up;
            return true;
        case SDLK_DOWN:
            out = engine::Key::Down;
            return true;
        case SDLK_w:
            out = engine::Key::W;
            return true;
        case SDLK_a:
            out = engine::Key::A;
            return true;
        case SDLK_s:
            out = engine::Key::S;
            return true;
        case SDLK_d:
            out = engine::Key::D;
            return true;
        case SDLK_SPACE:
            out = engine::Key::Space;
            return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = engine::Key::Escape;
            return true;  // the phone's back key pauses too
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = engine::Key::Enter;
            return true;
        case SDLK_F3:
            out = engine::Key::F3;
            return true;
        default:
            return false;
    }
}

// Mouse positions come in window units from the top-left. They are scaled to drawable pixels and y
// is flipped: in a 540x960 window with a 1080x1920 drawable, (100, 50) becomes (200, 1820).
engine::Vector2 FromWindow(const GlWindow& window, float x, float y) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    window.WindowSize(ww, wh);
    window.DrawableSize(dw, dh);
    // A window reported with zero width or height would divide by zero; that axis then goes
    // unscaled.
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    return {x * sx, static_cast<float>(dh) - y * sy};
}

// SDL gives touch positions as fractions of the window from the top-left, so the window size is
// not needed: (0.5, 0.25) on a 1080x1920 drawable becomes (540, 1440).
engine::Vector2 FromTouch(const GlWindow& window, float nx, float ny) {
    int dw = 1, dh = 1;
    window.DrawableSize(dw, dh);
    return {nx * static_cast<float>(dw), (1.0f - ny) * static_cast<float>(dh)};
}

}  // namespace

void SdlInput::Handle(const SDL_Event& e, engine::Input& in) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            HandleMouse(e, in);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e, in);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e, in);
            break;
        default:
            break;
    }
}

void SdlInput::HandleMouse(const SDL_Event& e, engine::Input& in) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from touches are dropped, as the finger events
            // already cover them. A real click is ignored while a finger holds the pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || touch_) return;
            mouseDown_ = true;
            in.PointerDown(
                FromWindow(window_, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Movement without an accepted press is dropped, so the engine sees drags but no
            // hovering.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            in.PointerMove(
                FromWindow(window_, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // Needs a press that was accepted: the release of a click ignored during a touch ends
            // here.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                return;
            mouseDown_ = false;
            in.PointerUp(FromWindow(window_, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        default:
            break;
    }
}

void SdlInput::HandleFinger(const SDL_Event& e, engine::Input& in) {
    switch (e.type) {
        case SDL_FINGERDOWN:
            // The first finger down keeps the pointer until it lifts; further fingers, or a touch
            // during a mouse drag, are ignored.
            if (touch_ || mouseDown_) return;
            touch_ = true;
            // Later motion and release events are matched against this id. It has meaning only
            // while touch_ is true.
            finger_ = e.tfinger.fingerId;
            in.PointerDown(FromTouch(window_, e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (touch_ && e.tfinger.fingerId == finger_)
                in.PointerMove(FromTouch(window_, e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            // Lifting a second finger must not end the first one's drag.
            if (!touch_ || e.tfinger.fingerId != finger_) return;
            touch_ = false;
            in.PointerUp(FromTouch(window_, e.tfinger.x, e.tfinger.y));
            break;
        default:
            break;
    }
}

void SdlInput::HandleKey(const SDL_Event& e, engine::Input& in) {
    // SDL repeats key-down events while a key is held; dropping them gives the engine one KeyDown
    // per press.
    if (e.key.repeat) return;
    engine::Key k;
    // k has no value until MapKey succeeds, so keys the game does not use must leave here.
    if (!MapKey(e.key.keysym.sym, k)) return;
    if (e.type == SDL_KEYDOWN)
        in.KeyDown(k);
    else
        in.KeyUp(k);
}

}  // namespace desktop
