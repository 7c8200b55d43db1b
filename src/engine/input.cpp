#include "engine/input.h"

namespace engine {

void Input::PointerDown(Vector2 position) {
    position_ = position;
    fedEdges_.push_back({true, position});
    pending_.down = true;
    heldPending_ = true;
}

void Input::PointerMove(Vector2 position) { position_ = position; }

void Input::PointerUp(Vector2 position) {
    position_ = position;
    fedEdges_.push_back({false, position});
    if (heldPending_ || held_) pending_.up = true;
    heldPending_ = false;
}

void Input::KeyDown(Key key) {
    if (!keys_[Index(key)]) pending_.keysDown[Index(key)] = true;
    keys_[Index(key)] = true;
}

void Input::KeyUp(Key key) { keys_[Index(key)] = false; }

void Input::BeginFrame() {
    frame_ = pending_;
    pending_ = {};
    fedEdges_.clear();
    // A press and release between two frames: went down and went up, not held.
    held_ = heldPending_;
}

}  // namespace engine
