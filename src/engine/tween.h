// Tweens: position, local position, scale, anchored position, colour and float value tweens,
// punch scale and sequences; scaled or unscaled time; completion and kill callbacks.
//
// A tween's target is a transform, a UI rect, an image or a label; a tween whose target object is
// gone is killed (its kill callback runs). Kill(complete=false) stops a tween where it is;
// Kill(true) jumps to the end and runs the completion callback first. Either way the kill callback
// runs once. Killing a dead tween is harmless. Tweens run in the tween phase of the frame, in
// creation order. Default easing: out-quad. Tweens live in a pool: no allocation while they run.
//
// Timing: a tween's clock starts in the first update after its creation (a tween created while the
// tweens update waits for the next update). The start value is read when the tween starts playing
// (after its delay), not at creation. It completes in the update where its time reaches
// delay + duration x loops (1e-6 s tolerance, so fixed 1/60 s steps land exactly); duration 0
// completes at the first update. The end value is written exactly.
//
// Sequences: Append places a tween after everything so far, Join at the start of the last appended
// tween, AppendInterval adds empty time. A tween inside a sequence follows the sequence's clock
// (its own SetUnscaled is ignored, endless loops count as one) and is steered through it: Kill,
// Complete, Pause, Play and Restart on it act on the outermost sequence. Configure a tween before
// appending it; the sequence reads its length then. Yoyo on a sequence plays like Restart.
// If any target of a sequence dies, the whole sequence is killed (like Kill(target)).
//
// Callbacks: OnComplete runs each time the tween completes (an auto-kill tween once; a child tween
// every loop of its sequence). OnKill runs exactly once when the tween ends for any reason; when a
// sequence ends its children's OnKill run first, in order, then its own. Kill(true) order:
// end values, OnComplete, OnKill. Callbacks may create, kill or restart tweens.
//
// Punch scale: scale = start + punch x (1 - t) x sin(vibrato x pi x t), the swings opposite to the
// punch scaled by elasticity (0..1); linear time unless SetEase is called; ends exactly at start.
//
// Restart keeps the start values read the first time (it rewinds to them) and plays again; it is
// how a SetAutoKill(false) sequence is re-used. Handles stay harmless after their manager is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/object_id.h"

namespace engine {

class Transform;
class RectTransform;
class Image;
class Label;
class TweenManager;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack, InOutSine };
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

// A handle to a tween or sequence; all calls are harmless once the tween is gone.
class Tween {
public:
    Tween() = default;
    bool IsActive() const;   // exists (not killed, not completed-and-removed)
    bool IsPlaying() const;  // active and not paused
    void Kill(bool complete = false);
    void Pause();
    void Play();
    void Restart();  // from the beginning, playing
    void Complete();

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
    Tween& SetAutoKill(bool autoKill);  // false: stays (paused at the end) after completing
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // Sequences only.
    Tween& Append(Tween t);
    Tween& AppendInterval(float seconds);
    Tween& Join(Tween t);  // runs alongside the last appended one

    bool operator==(const Tween& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }

private:
    friend class TweenManager;
    Tween(TweenManager* m, uint32_t serial, uint32_t slot, uint32_t gen)
        : manager_(m), serial_(serial), slot_(slot), generation_(gen) {}
    TweenManager* manager_ = nullptr;
    uint32_t serial_ = 0;  // which manager instance, so a handle never reaches a dead one
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();

    Tween Move(Transform& t, Vector3 to, float duration);
    Tween LocalMove(Transform& t, Vector3 to, float duration);
    Tween Scale(Transform& t, Vector3 to, float duration);
    Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }
    Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    Tween AnchoredPosition(RectTransform& r, Vector2 to, float duration);
    Tween AnchoredPositionX(RectTransform& r, float to, float duration);
    Tween Color(Image& image, engine::Color to, float duration);
    Tween Color(Label& label, engine::Color to, float duration);
    Tween Fade(Image& image, float alpha, float duration);
    // Calls setter with values from `from` to `to`; `owner` (optional) ties it to an object's life.
    Tween Value(float from, float to, float duration, std::function<void(float)> setter, ObjectId owner = {});
    Tween Sequence();

    // Kills every tween whose target is this transform / rect / image (sequences holding them too).
    int Kill(const Transform& target, bool complete = false);
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);

    void Update(float deltaTime, float unscaledDeltaTime);
    size_t ActiveCount() const;

private:
    friend class Tween;
    struct Impl;
    static Impl* Live(const Tween& t);  // the manager's state if the handle's manager still exists
    std::unique_ptr<Impl> impl_;
};

// Shorthand on the current world's manager.
TweenManager& Tweens();

}  // namespace engine
