// UI model (drawing lives in the renderer): rectangles laid out by anchors, images, rich-text
// labels and buttons, all on objects under a Canvas.
//
// Layout follows the usual anchor model: a rect's anchors are fractions of its parent's rect; with
// equal min and max anchors the rect has size sizeDelta and its pivot sits anchoredPosition away
// from the anchor point; with stretched anchors sizeDelta is added to the anchored span. A Canvas
// is the screen (pixels, bottom-left origin) scaled by its scale factor, which follows a reference
// resolution: scale = screen height / reference height, or the width's
// ratio to a 9:16 reference on screens narrower than that.
//
// Buttons: the pointer clicks the topmost active, interactable button under it (the last one in
// drawing order, which is hierarchy pre-order) when it goes up over the same button it went down on.
//
// Details the game relies on:
//  - Drawing order: canvases by sort order (ties keep hierarchy order), then each canvas's
//    hierarchy in pre-order. A canvas inside another canvas is part of the outer one.
//  - The hit goes to the topmost raycast target under the pointer: an enabled Image with
//    raycastTarget, or an enabled Button (a button needs no image). The target's own button, or the
//    nearest one above it, gets the click, so an icon inside a button clicks the button, and a
//    panel image drawn over a button blocks it. A non-interactable button blocks too.
//  - A rect's own transform scale (x, y) scales it around its pivot, children included, so a
//    punched button grows on screen and for hits. Transform positions play no part in UI layout.
//  - A rect with no Canvas above it lays out on the screen at scale 1.
//  - PointerOverUi stays true through the frame in which the pointer went up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine {

class Input;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner, pixels
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class Canvas final : public Component {
public:
    static constexpr float kReferenceAspect = 9.0f / 16.0f;  // width over height
    float ReferenceHeight() const { return referenceHeight_; }
    void SetReferenceHeight(float h) { referenceHeight_ = h; }
    float ScaleFactor() const;  // pixels per UI unit
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

private:
    float referenceHeight_ = 1920;
    int sortOrder_ = 0;
};

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    // Where the rect stands on the screen now, in pixels.
    Rect ScreenRect() const;
    // The rect in its parent's UI units (its own width and height in UI units).
    Vector2 Size() const;
    // Moves the rect so its pivot stands at the given screen pixel.
    void SetScreenPosition(Vector2 pixel);
    Canvas* GetCanvas() const;

private:
    // Maps this rect's own units (origin at its bottom-left) to screen pixels: pixel = o + s * unit.
    struct Frame {
        float sx = 1, sy = 1, ox = 0, oy = 0;
        Vector2 size{};
    };
    Frame Place() const;
    Frame ParentFrame() const;
    static Frame CanvasFrame(const Canvas& canvas);
    Rect LocalRectInParent(const Rect& parentUnits) const;
};

// Builds a full-screen canvas with this sort order as one template, so the behaviours added by
// `build` wake up with every field already set.
GameObject& InstantiateCanvas(World& world, const std::string& name, int sortOrder,
                              const std::function<void(GameObject&)>& build);

// Adds a rect with these anchors, anchored position, size and pivot to the object.
RectTransform& AddRect(GameObject& object, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 anchoredPosition = {}, Vector2 sizeDelta = {}, Vector2 pivot = {0.5f, 0.5f});

class Image final : public Behaviour {
public:
    engine::Color color{1, 1, 1, 1};
    int sprite = -1;  // -1: plain rectangle
    bool raycastTarget = true;
};

// Rich text: the text may hold <sprite=N> tags, which the renderer draws as icons.
class Label final : public Behaviour {
public:
    std::string text;
    float fontSize = 36;
    engine::Color color{1, 1, 1, 1};
    enum class Align { Left, Center, Right } align = Align::Center;
    // Text over the 3D view (a Label with no Canvas above it): a rounded pill behind the text when
    // the pill's alpha is above 0, a heavier stroke, and an offset from the projected point in
    // pixels of a 1920-pixel-high screen.
    engine::Color pill{0, 0, 0, 0};
    bool bold = false;
    Vector2 screenOffset{};
    // Over the 3D view: labels of one object are laid out together, higher priorities first, so
    // the highest is always shown and no two overlap.
    int layoutPriority = 0;
    // The text with tags removed (for tests and measuring).
    std::string PlainText() const;
    // A text made from the language's texts: shown now and made again by RefreshTexts when the
    // language changes. Setting `text` by hand afterwards does not stop that; Show again or Unbind.
    void Show(std::function<std::string()> textOf);
    void Unbind() { source_ = nullptr; }
    bool Bound() const { return static_cast<bool>(source_); }
    void Refresh() {
        if (source_) text = source_();
    }

private:
    std::function<std::string()> source_;
};

// Makes every bound text of the world again (active or not, kept across scene loads or not), for a
// language just switched to.
void RefreshTexts(World& world);

class Button final : public Behaviour {
public:
    Event<> onClick;
    bool interactable = true;
};

class UiSystem {
public:
    // Input phase: turns this frame's pointer edges into button clicks.
    void ProcessInput(const Input& input, World& world);
    // The topmost active, interactable button under the pixel, or null.
    Button* HitTest(Vector2 pixel, World& world) const;
    // True while the pointer went down on a button (the joystick leaves such touches alone).
    bool PointerOverUi() const { return pressedOnButton_; }
    // Raised for every click, just before the button's own listeners (the click sound).
    Event<> onAnyClick;

private:
    ObjectId pressed_{};
    const Button* pressedButton_ = nullptr;  // compared only, never followed
    bool pressedOnButton_ = false;
    bool clearOverUi_ = false;  // the pointer went up last frame
};

}  // namespace engine
