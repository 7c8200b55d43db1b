// Tween kinds: what each kind reads from its target when it starts and writes to it as it plays,
// and the manager calls that make them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/trig.h"
#include "engine/tween.h"
#include "engine/tween_pool.h"
#include "engine/ui.h"

namespace engine {

using tween_detail::Kind;
using tween_detail::Node;
using tween_detail::SafeSeconds;
using tween_detail::State;

namespace {

// Carries values between a tween node and the object it drives. The factory calls allocate a node,
// store the end value in its `to` floats and return a handle, without reading the target's current
// value. Capture later copies that value into `from`, and ApplyLeaf blends the two by eased time
// and writes the result back, so Capture has to come first. The kind decides which of the four
// floats count, and the factory, Capture and ApplyLeaf must agree on them. Value differs: its
// caller supplies the start, and a setter receives the result.
void Set3(float* d, Vector3 v) {
    d[0] = v.x;
    d[1] = v.y;
    d[2] = v.z;
}
void SetColor(float* d, engine::Color c) {
    d[0] = c.r;
    d[1] = c.g;
    d[2] = c.b;
    d[3] = c.a;
}
// e == 1 writes the end value exactly, e == 0 the start value.
float Mix(float a, float b, float e) {
    // The two exact cases avoid float rounding: from 1e8 to 1, b - a rounds to -1e8 and the plain
    // formula would end at 0 instead of 1. An e above 1 goes past b, so an overshooting ease
    // works.
    return e == 1 ? b : (e == 0 ? a : a + (b - a) * e);
}
Vector3 Mix3(const Node& n, float e) {
    return {Mix(n.from[0], n.to[0], e), Mix(n.from[1], n.to[1], e), Mix(n.from[2], n.to[2], e)};
}
engine::Color MixColor(const Node& n, float e) {
    return {Mix(n.from[0], n.to[0], e), Mix(n.from[1], n.to[1], e), Mix(n.from[2], n.to[2], e),
            Mix(n.from[3], n.to[3], e)};
}
float PunchCurve(const Node& n, float u) {
    if (u <= 0 || u >= 1) return 0;
    float s = engine::Sin(static_cast<float>(n.vibrato) * kPi * u);
    if (s < 0) s *= n.elasticity;
    return s * (1 - u);
}

}  // namespace

void TweenManager::Impl::Capture(Node& n) {
    // Liveness is judged by the object's id, because the raw target pointer can't show that its
    // object is gone. This test must precede the casts below.
    if (!TargetAlive(n)) return;
    switch (n.kind) {
        case Kind::Move:
            Set3(n.from, static_cast<Transform*>(n.target)->Position());
            break;
        case Kind::LocalMove:
            Set3(n.from, static_cast<Transform*>(n.target)->LocalPosition());
            break;
        case Kind::Scale:
        case Kind::Punch:
            Set3(n.from, static_cast<Transform*>(n.target)->LocalScale());
            break;
        case Kind::Anchored:
        case Kind::AnchoredX: {
            Vector2 p = static_cast<RectTransform*>(n.target)->anchoredPosition;
            n.from[0] = p.x;
            n.from[1] = p.y;
            break;
        }
        case Kind::ImageColor:
        // The whole colour is stored, but a fade later uses only from[3], the alpha.
        case Kind::ImageFade:
            SetColor(n.from, static_cast<Image*>(n.target)->color);
            break;
        case Kind::LabelColor:
            SetColor(n.from, static_cast<Label*>(n.target)->color);
            break;
        case Kind::Value:
        case Kind::Sequence:
            break;
    }
}

void TweenManager::Impl::ApplyLeaf(Node& n, float u) {
    if (!TargetAlive(n)) return;  // killed at the next update
    if (n.kind == Kind::Punch) {
        // Easing bends the time fed to the curve, not the curve's result. Here `to` holds the
        // punch offset rather than an end value: start 1, punch 0.2 and f = 0.95 give 1.19.
        float f = PunchCurve(n, Evaluate(n.ease, u));
        auto* t = static_cast<Transform*>(n.target);
        if (f == 0)
            t->SetLocalScale({n.from[0], n.from[1], n.from[2]});
        else
            t->SetLocalScale({n.from[0] + n.to[0] * f, n.from[1] + n.to[1] * f, n.from[2] + n.to[2] * f});
        return;
    }
    // Both ends bypass Evaluate, so Mix gets an exact 0 or 1 whatever rounding the ease has. A
    // mirrored yoyo loop ends at u = 0, which writes the start value.
    float e = u >= 1 ? 1.0f : (u <= 0 ? 0.0f : Evaluate(n.ease, u));
    switch (n.kind) {
        case Kind::Move:
            static_cast<Transform*>(n.target)->SetPosition(Mix3(n, e));
            break;
        case Kind::LocalMove:
            static_cast<Transform*>(n.target)->SetLocalPosition(Mix3(n, e));
            break;
        case Kind::Scale:
            static_cast<Transform*>(n.target)->SetLocalScale(Mix3(n, e));
            break;
        case Kind::Anchored:
            static_cast<RectTransform*>(n.target)->anchoredPosition = {Mix(n.from[0], n.to[0], e),
                                                                       Mix(n.from[1], n.to[1], e)};
            break;
        case Kind::AnchoredX:
            // Only x is written, so y stays free for other code or another tween to change
            // meanwhile.
            static_cast<RectTransform*>(n.target)->anchoredPosition.x = Mix(n.from[0], n.to[0], e);
            break;
        case Kind::ImageColor:
            static_cast<Image*>(n.target)->color = MixColor(n, e);
            break;
        case Kind::LabelColor:
            static_cast<Label*>(n.target)->color = MixColor(n, e);
            break;
        case Kind::ImageFade:
            static_cast<Image*>(n.target)->color.a = Mix(n.from[3], n.to[3], e);
            break;
        case Kind::Value: {
            if (!n.setter) break;
            auto fn = std::move(n.setter);
            // The setter may kill this tween, and its slot may be taken by a new one before the
            // call returns. The generation saved here keeps the old setter from being put into
            // that newcomer, and a setter already present is left in place.
            uint32_t gen = n.generation;
            fn(Mix(n.from[0], n.to[0], e));
            if (n.state == State::Alive && n.generation == gen && !n.setter) n.setter = std::move(fn);
            break;
        }
        case Kind::Punch:
        case Kind::Sequence:
            break;
    }
}

Tween TweenManager::Move(Transform& t, Vector3 to, float duration) {
    // SafeSeconds turns a negative, infinite or NaN duration into 0, here and in the other
    // factories.
    uint32_t s = impl_->AllocFor(Kind::Move, t, &t, SafeSeconds(duration));
    Set3(impl_->nodes[s].to, to);
    return impl_->HandleOf(s);
}
Tween TweenManager::LocalMove(Transform& t, Vector3 to, float duration) {
    uint32_t s = impl_->AllocFor(Kind::LocalMove, t, &t, SafeSeconds(duration));
    Set3(impl_->nodes[s].to, to);
    return impl_->HandleOf(s);
}
Tween TweenManager::Scale(Transform& t, Vector3 to, float duration) {
    uint32_t s = impl_->AllocFor(Kind::Scale, t, &t, SafeSeconds(duration));
    Set3(impl_->nodes[s].to, to);
    return impl_->HandleOf(s);
}
Tween TweenManager::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    uint32_t s = impl_->AllocFor(Kind::Punch, t, &t, SafeSeconds(duration));
    Node& n = impl_->nodes[s];
    n.ease = Ease::Linear;
    Set3(n.to, punch);
    // At vibrato 0 the sine would stay 0 and nothing would move, so at least one half-wave is
    // kept. A non-finite elasticity falls back to 1, the full opposite swing.
    n.vibrato = std::clamp(vibrato, 1, 100);
    n.elasticity = std::isfinite(elasticity) ? Mathf::Clamp01(elasticity) : 1.0f;
    return impl_->HandleOf(s);
}
Tween TweenManager::AnchoredPosition(RectTransform& r, Vector2 to, float duration) {
    uint32_t s = impl_->AllocFor(Kind::Anchored, r, &r, SafeSeconds(duration));
    impl_->nodes[s].to[0] = to.x;
    impl_->nodes[s].to[1] = to.y;
    return impl_->HandleOf(s);
}
Tween TweenManager::AnchoredPositionX(RectTransform& r, float to, float duration) {
    uint32_t s = impl_->AllocFor(Kind::AnchoredX, r, &r, SafeSeconds(duration));
    impl_->nodes[s].to[0] = to;
    return impl_->HandleOf(s);
}
Tween TweenManager::Color(Image& image, engine::Color to, float duration) {
    uint32_t s = impl_->AllocFor(Kind::ImageColor, image, &image, SafeSeconds(duration));
    SetColor(impl_->nodes[s].to, to);
    return impl_->HandleOf(s);
}
Tween TweenManager::Color(Label& label, engine::Color to, float duration) {
    uint32_t s = impl_->AllocFor(Kind::LabelColor, label, &label, SafeSeconds(duration));
    SetColor(impl_->nodes[s].to, to);
    return impl_->HandleOf(s);
}
Tween TweenManager::Fade(Image& image, float alpha, float duration) {
    uint32_t s = impl_->AllocFor(Kind::ImageFade, image, &image, SafeSeconds(duration));
    // Alpha goes to index 3, where SetColor also puts it, so it lines up with the captured start.
    impl_->nodes[s].to[3] = alpha;
    return impl_->HandleOf(s);
}
Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> setter,
                          ObjectId owner) {
    uint32_t s = impl_->Alloc(Kind::Value, SafeSeconds(duration));
    Node& n = impl_->nodes[s];
    n.from[0] = from;
    n.to[0] = to;
    // The start value is already known, so the node is marked as captured; Capture reads nothing
    // for this kind.
    n.captured = true;
    n.setter = std::move(setter);
    n.targetId = owner;
    // With a null owner TargetAlive is always true, so no object's end can stop the tween. An
    // owner is tracked by id alone: unlike AllocFor, nothing is added to byTarget here.
    n.hasTarget = !owner.IsNull();
    return impl_->HandleOf(s);
}

}  // namespace engine
