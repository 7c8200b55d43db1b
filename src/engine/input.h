// Input model: the primary pointer (first touch or main mouse button) and keyboard keys. The window
// or a test feeds events between frames; the edges (went down / went up) belong to the next frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class Key : int { Left, Right, Up, Down, W, A, S, D, Space, Escape, Enter, F3, Count };

class Input {
public:
    // Feeding (window, tests). Positions are pixels from the bottom-left corner.
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void KeyDown(Key key);
    void KeyUp(Key key);

    // Reading (game code), valid for the whole frame.
    bool PointerWentDown() const { return frame_.down; }
    bool PointerHeld() const { return held_; }
    bool PointerWentUp() const { return frame_.up; }
    Vector2 PointerPosition() const { return position_; }
    bool GetKey(Key key) const { return keys_[Index(key)]; }
    bool GetKeyDown(Key key) const { return frame_.keysDown[Index(key)]; }

    // The presses and releases fed since the last frame, in order: what a replay records.
    struct PointerEdge {
        bool down = false;
        Vector2 position{};
    };
    const std::vector<PointerEdge>& PendingPointerEdges() const { return fedEdges_; }
    // Whether the pointer will be held in the next frame, and whether a key went down for it.
    bool PendingPointerHeld() const { return heldPending_; }
    bool PendingKeyDown(Key key) const { return pending_.keysDown[Index(key)]; }

    // World: makes the events fed since the last frame this frame's edges.
    void BeginFrame();

private:
    static int Index(Key k) { return static_cast<int>(k); }
    struct Edges {
        bool down = false, up = false;
        bool keysDown[static_cast<int>(Key::Count)] = {};
    };
    Edges pending_, frame_;
    bool held_ = false;
    bool heldPending_ = false;
    Vector2 position_{};
    std::vector<PointerEdge> fedEdges_;
    bool keys_[static_cast<int>(Key::Count)] = {};
};

}  // namespace engine
