// UI layout and hit testing; the rules are at the top of ui.h.
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/world.h"

namespace engine {

// Turns anchored rects into screen pixels, and pointer presses into button clicks. A rect is
// placed by asking its nearest ancestor with a Canvas or RectTransform for its frame, which
// recurses upward, and then combining scale and origin on the way back. No frame is cached, so
// each query sees the current anchors, scales and screen size. HitTest tests these screen rects in
// drawing order, and ProcessInput calls it on press and again on release, keeping the pressed
// button in between. Label text and the helpers that build canvases and rects are also here.
float Canvas::ScaleFactor() const {
    if (!std::isfinite(referenceHeight_) || referenceHeight_ <= 0) return 1;
    // Screens narrower than the reference's 9:16 scale by width, so a phone of 9:19.5 or 9:21 keeps
    // the full reference width and gains height instead of cutting the sides.
    const float byHeight = static_cast<float>(GetWorld().ScreenHeight()) / referenceHeight_;
    // With reference height 1920 the reference width is 1080. A 1080 x 2340 screen gives 1.22 by
    // height and 1 by width, so 1 is used; a 1920 x 1080 screen gives 0.5625 by height and 1.78 by
    // width, so 0.5625 is used.
    const float byWidth =
        static_cast<float>(GetWorld().ScreenWidth()) / (referenceHeight_ * kReferenceAspect);
    const float s = std::min(byHeight, byWidth);
    // CanvasFrame divides by this result, so a screen size of 0 must not yield 0.
    return s > 0 ? s : 1;
}

RectTransform::Frame RectTransform::CanvasFrame(const Canvas& c) {
    RectTransform::Frame f;
    float s = c.ScaleFactor();
    f.sx = f.sy = s;
    f.size = {static_cast<float>(c.GetWorld().ScreenWidth()) / s,
              static_cast<float>(c.GetWorld().ScreenHeight()) / s};
    return f;
}

// In a parent 1000 wide, anchors 0..1 with sizeDelta -40 give w = 960, pivotX = 500 and x = 20, a
// margin of 20 on both sides. Both anchors at 0.5 with sizeDelta 100 and anchoredPosition 30 give
// pivotX = 530 and x = 480.
Rect RectTransform::LocalRectInParent(const Rect& p) const {
    float ax0 = p.x + anchorMin.x * p.width, ax1 = p.x + anchorMax.x * p.width;
    float ay0 = p.y + anchorMin.y * p.height, ay1 = p.y + anchorMax.y * p.height;
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    // anchoredPosition is the pivot's offset from the anchors' reference point (the anchors
    // interpolated by the pivot).
    float pivotX = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float pivotY = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {pivotX - pivot.x * w, pivotY - pivot.y * h, w, h};
}

RectTransform::Frame RectTransform::ParentFrame() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        GameObject& o = t->GetGameObject();
        // Canvas is tested before RectTransform because an object may carry both, as
        // InstantiateCanvas makes them, and then it must count as the screen. Ancestors with
        // neither are skipped, so their scale has no effect.
        if (auto* canvas = o.GetComponent<Canvas>()) return CanvasFrame(*canvas);
        if (auto* rect = o.GetComponent<RectTransform>()) return rect->Place();
    }
    Frame screen;
    screen.size = {static_cast<float>(GetWorld().ScreenWidth()),
                   static_cast<float>(GetWorld().ScreenHeight())};
    return screen;
}

RectTransform::Frame RectTransform::Place() const {
    if (auto* canvas = GetGameObject().GetComponent<Canvas>()) return CanvasFrame(*canvas);
    Frame parent = ParentFrame();
    Rect local = LocalRectInParent({0, 0, parent.size.x, parent.size.y});
    Vector3 s = GetTransform().LocalScale();
    // The pivot is the fixed point of the rect's own scale. With width 100, local.x 200, pivot 0.5
    // and scale 1.2 under an unscaled parent, px is 250 and the left edge moves to 250 - 60 = 190,
    // so the centre stays at 250. The size stays unscaled; sx and sy carry the scale on to
    // children.
    float px = local.x + pivot.x * local.width, py = local.y + pivot.y * local.height;
    Frame f;
    f.sx = parent.sx * s.x;
    f.sy = parent.sy * s.y;
    f.ox = parent.ox + parent.sx * (px - pivot.x * local.width * s.x);
    f.oy = parent.oy + parent.sy * (py - pivot.y * local.height * s.y);
    f.size = {local.width, local.height};
    return f;
}

Rect RectTransform::ScreenRect() const {
    Frame f = Place();
    Rect r{f.ox, f.oy, f.size.x * f.sx, f.size.y * f.sy};
    // Contains needs a positive width and height: x 300 with width -100 becomes x 200 with width
    // 100.
    if (r.width < 0) {  // mirrored by a negative scale or size
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

Vector2 RectTransform::Size() const {
    return Place().size;
}

void RectTransform::SetScreenPosition(Vector2 pixel) {
    if (GetGameObject().GetComponent<Canvas>()) return;  // a canvas is the screen
    Frame parent = ParentFrame();
    if (parent.sx == 0 || parent.sy == 0) return;
    // LocalRectInParent reads anchoredPosition from the member, so it is zeroed for one call to
    // find the anchors' reference point, then put back before anything can return.
    Vector2 saved = anchoredPosition;
    anchoredPosition = {};
    Rect zero = LocalRectInParent({0, 0, parent.size.x, parent.size.y});
    anchoredPosition = saved;
    float refX = zero.x + pivot.x * zero.width, refY = zero.y + pivot.y * zero.height;
    // Undoes Place for the pivot: parent origin 0, parent scale 0.5, pixel 300 and reference point
    // 500 give 600 - 500 = 100. The rect's own scale is left out because it doesn't move the
    // pivot.
    Vector2 target{(pixel.x - parent.ox) / parent.sx - refX, (pixel.y - parent.oy) / parent.sy - refY};
    if (std::isfinite(target.x) && std::isfinite(target.y)) anchoredPosition = target;
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>(true);
}

void Label::Show(std::function<std::string()> textOf) {
    // An empty function unbinds the label and clears its text.
    source_ = std::move(textOf);
    text = source_ ? source_() : std::string();
}

void RefreshTexts(World& world) {
    for (GameObject* root : world.Roots())
        for (Label* label : root->GetComponentsInChildren<Label>(true)) label->Refresh();
}

std::string Label::PlainText() const {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            size_t nextOpen = text.find('<', i + 1);
            // A '<' opens a tag only if a '>' comes before the next '<'. So "a <b <sprite=3> c"
            // keeps the first '<' and loses just the sprite tag, and "5 < 6" stays whole.
            if (close != std::string::npos && (nextOpen == std::string::npos || close < nextOpen)) {
                i = close + 1;  // a tag: dropped
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

Button* UiSystem::HitTest(Vector2 pixel, World& world) const {
    // Outermost active canvases in hierarchy order, then by sort order.
    std::vector<Canvas*> canvases;
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the stack pops the first root first; the same trick for children
    // below yields pre-order.
    for (auto it = world.Roots().rbegin(); it != world.Roots().rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->ActiveInHierarchy() || o->IsDestroying()) continue;
        if (auto* c = o->GetComponent<Canvas>()) {
            canvases.push_back(c);
            // Not descending here leaves a nested canvas to the outer one's walk, so its own sort
            // order is ignored.
            continue;
        }
        auto& ch = o->GetTransform().Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });

    // The last raycast target under the pixel in drawing order is the topmost.
    GameObject* top = nullptr;
    for (Canvas* canvas : canvases) {
        stack.clear();
        stack.push_back(&canvas->GetGameObject());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Skipping an object drops its whole subtree, since its children are never pushed.
            if (!o->ActiveInHierarchy() || o->IsDestroying()) continue;
            bool target = false;
            for (auto& c : o->Components()) {
                if (auto* img = ComponentCast<Image>(c.get())) target |= img->Enabled() && img->raycastTarget;
                if (auto* b = ComponentCast<Button>(c.get())) target |= b->Enabled();
            }
            if (target) {
                auto* rect = o->GetComponent<RectTransform>();
                // Later hits overwrite earlier ones, so the walk can't stop at the first. Children
                // are visited even when the parent misses, so one sticking out of its parent can
                // still be hit.
                if (rect && rect->ScreenRect().Contains(pixel)) top = o;
            }
            auto& ch = o->GetTransform().Children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
        }
    }
    if (!top) return nullptr;
    Button* b = top->GetComponentInParent<Button>();
    // A blocked hit returns null instead of trying a button drawn further down.
    return b && b->IsActiveAndEnabled() && b->interactable ? b : nullptr;
}

void UiSystem::ProcessInput(const Input& input, World& world) {
    // The flag set on release is acted on one call later, which keeps PointerOverUi true for the
    // release frame. This must run before the press below, or it would wipe a press that begins in
    // this frame.
    if (clearOverUi_) {
        clearOverUi_ = false;
        pressedOnButton_ = false;
    }
    if (input.PointerWentDown()) {
        Button* b = HitTest(input.PointerPosition(), world);
        pressed_ = b ? b->GetGameObject().Id() : ObjectId{};
        pressedButton_ = b;
        pressedOnButton_ = b != nullptr;
    }
    if (input.PointerWentUp()) {
        // The object's id decides whether the press still counts, because a new button could
        // occupy a destroyed one's address and match the pointer.
        const Button* downOn = world.IsAlive(pressed_) ? pressedButton_ : nullptr;
        pressed_ = {};
        pressedButton_ = nullptr;
        clearOverUi_ = pressedOnButton_;
        if (downOn) {
            // Testing again at release means that sliding off the button, or the button becoming
            // non-interactable meanwhile, cancels the click.
            Button* b = HitTest(input.PointerPosition(), world);
            if (b && b == downOn) {  // last: a listener may change anything
                onAnyClick.Invoke();
                b->onClick.Invoke();
            }
        }
    }
}

GameObject& InstantiateCanvas(World& world, const std::string& name, int sortOrder,
                              const std::function<void(GameObject&)>& build) {
    // The canvas and its rect are added before `build` runs, so `build` can rely on them. The
    // lambda captures by reference, so the template must not outlive this call.
    Template t(name, [&](GameObject& canvas) {
        canvas.AddComponent<Canvas>().SetSortOrder(sortOrder);
        AddRect(canvas, {0, 0}, {1, 1});
        build(canvas);
    });
    return world.Instantiate(t);
}

RectTransform& AddRect(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                       Vector2 sizeDelta, Vector2 pivot) {
    auto& r = object.AddComponent<RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = anchoredPosition;
    // An omitted sizeDelta is 0 here, not the field's default of 100 x 100: anchors 0..1 then fill
    // the parent exactly, while equal anchors give an empty rect.
    r.sizeDelta = sizeDelta;
    r.pivot = pivot;
    return r;
}

}  // namespace engine
