// Tween core: the pool, the clock (loops, delays, sequences), ending (kill, complete, restart),
// handles and the manager's update; the kinds live in tween_kinds.cpp.
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/trig.h"
#include "engine/tween_pool.h"
#include "engine/world.h"

namespace engine {

using tween_detail::Child;
using tween_detail::Guard;
using tween_detail::kEps;
using tween_detail::Kind;
using tween_detail::kNone;
using tween_detail::Node;
using tween_detail::SafeSeconds;
using tween_detail::State;
using tween_detail::Status;

namespace {

// The managers that exist now. A handle looks its manager up here before touching it, so a handle
// that outlives the manager turns inert instead of following a dangling pointer.
std::vector<std::pair<const TweenManager*, uint32_t>>& Registry() {
    static std::vector<std::pair<const TweenManager*, uint32_t>> r;
    return r;
}
// Tells a manager from a later one built at the same address.
uint32_t g_nextSerial = 1;

}  // namespace

// Both ends are exact whatever the curve, so a finished tween lands on its end value without
// rounding error.
float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // NaN too
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            // Overshoots before settling: t = 0.5 gives u = -0.5 and 1 - 0.338 + 0.425 = 1.088.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutSine:
            return -(engine::Cos(kPi * t) - 1) / 2;
    }
    return t;
}

// ---- the pool ----

uint32_t TweenManager::Impl::Alloc(Kind kind, double duration) {
    uint32_t slot;
    if (!freeList.empty()) {
        slot = freeList.back();
        freeList.pop_back();
    } else {
        slot = static_cast<uint32_t>(nodes.size());
        nodes.emplace_back();
    }
    Node& n = nodes[slot];
    // The child list is carried over the reset to reuse its memory; its old entries are cleared.
    std::vector<Child> keep = std::move(n.children);
    uint32_t gen = n.generation;
    n = Node{};
    n.children = std::move(keep);
    n.children.clear();
    // The generation must survive the reset, or an old handle to this slot could match the new
    // tween.
    n.generation = gen;
    n.state = State::Alive;
    n.kind = kind;
    n.duration = duration;
    // Slots are reused, so only the stamp tells which tween is older; KillTarget depends on it.
    n.stamp = nextStamp++;
    order.emplace_back(slot, gen);
    ++topLevel;
    return slot;
}

// Swaps the last entry into the gap, so the slots under a target are in no particular order. A
// target without slots loses its entry.
void TweenManager::Impl::Unindex(uint32_t slot) {
    auto it = byTarget.find(nodes[slot].target);
    if (it == byTarget.end()) return;
    std::vector<uint32_t>& slots = it->second;
    auto at = std::find(slots.begin(), slots.end(), slot);
    if (at != slots.end()) {
        *at = slots.back();
        slots.pop_back();
    }
    if (slots.empty()) byTarget.erase(it);
}

// One dead target anywhere in a sequence makes the whole tree dead.
bool TweenManager::Impl::TreeAlive(uint32_t slot) {
    const Node& n = nodes[slot];
    if (!TargetAlive(n)) return false;
    for (const Child& c : n.children)
        if (!TreeAlive(c.slot)) return false;
    return true;
}
bool TweenManager::Impl::TreeHolds(uint32_t slot, const void* key) {
    const Node& n = nodes[slot];
    if (n.target == key) return true;
    for (const Child& c : n.children)
        if (TreeHolds(c.slot, key)) return true;
    return false;
}

// ---- callbacks ----

// Runs a stored callback; it goes back into the node afterwards unless the node died or got a
// new one meanwhile.
void TweenManager::Impl::Fire(uint32_t slot) {
    Node& n = nodes[slot];
    if (!n.onComplete) return;
    uint32_t gen = n.generation;
    // Moved out before the call, so a callback that sets a new callback or kills its tween does
    // not destroy the function while it runs.
    auto fn = std::move(n.onComplete);
    n.onComplete = nullptr;
    fn();
    if (n.state == State::Alive && n.generation == gen && !n.onComplete) n.onComplete = std::move(fn);
}

// ---- the clock ----

Status TweenManager::Impl::RenderSequence(uint32_t slot, double p, const Guard& g) {
    // p is the position within the current loop. The size is read afresh and the child copied,
    // since a callback may append to this sequence.
    for (size_t i = 0; i < nodes[slot].children.size(); ++i) {
        Child c = nodes[slot].children[i];
        Node& ch = nodes[c.slot];
        // A finished child is not rendered again in this loop: its callback fires once, and it
        // does not overwrite a later child working on the same value.
        if (ch.completedInLoop) continue;
        double local = p - c.start;
        if (local < 0) continue;
        Status s = Render(c.slot, local, g);
        if (s == Status::Aborted || !Intact(g)) return Status::Aborted;
        if (s == Status::Completed) {
            // Set before the callback: if that restarts the sequence, the rewind clears the flag
            // and nothing here sets it again.
            ch.completedInLoop = true;
            Fire(c.slot);
            if (!Intact(g)) return Status::Aborted;
        }
    }
    return Status::Running;
}

// Prepares all descendants for another pass but leaves n itself alone. The captured flag stays, so
// later loops do not capture again.
void TweenManager::Impl::ResetLoop(Node& n) {
    for (const Child& c : n.children) {
        Node& ch = nodes[c.slot];
        ch.completedInLoop = false;
        ch.started = false;
        ch.loopIndex = 0;
        ResetLoop(ch);
    }
}

// time: the node's own time, delay included. Writes the targets for that time.
Status TweenManager::Impl::Render(uint32_t slot, double time, const Guard& g) {
    Node& n = nodes[slot];
    // The delay is taken off once, ahead of the loop arithmetic, so it is not repeated for each
    // loop.
    double t = time - n.delay;
    if (t < 0) return Status::Running;
    if (!n.started) {
        n.started = true;
        // Capture waits until the delay has passed, so it runs when the tween really starts, not
        // when it is created.
        if (!n.captured) {
            Capture(n);
            n.captured = true;
        }
    }
    const bool seq = n.kind == Kind::Sequence;
    const double len = LoopLength(n);
    int loops = n.loops;
    // An endless child counts as one loop; otherwise it would never report completion to its
    // sequence.
    if (n.parent != kNone && loops < 0) loops = 1;
    // kEps absorbs the rounding of summed frame times, so three loops of 0.5 s end at 1.5 s and
    // not a frame later.
    if (loops > 0 && t + kEps >= len * loops) {
        // Running to the full length first lets the remaining children finish and fire before the
        // sequence itself completes.
        if (seq) return RenderSequence(slot, len, g) == Status::Aborted ? Status::Aborted : Status::Completed;
        // An even number of yoyo loops ends on a backward pass, back at the start value.
        bool backAtStart = n.loopType == LoopType::Yoyo && loops % 2 == 0;
        ApplyLeaf(n, backAtStart ? 0.0f : 1.0f);
        return Status::Completed;
    }
    if (len < kEps) {  // endless and empty: sits at its end
        if (!seq) {
            ApplyLeaf(n, 1.0f);
            return Status::Running;
        }
        Status s = RenderSequence(slot, len, g);
        if (s != Status::Aborted) ResetLoop(n);
        return s;
    }
    // With len = 2 and t = 3.5 the loop is 1 and p = 1.5, so u = 0.75, which yoyo turns into 0.25
    // on this odd loop.
    double loopD = std::floor((t + kEps) / len);
    // Capped because casting a double beyond the int64 range is undefined.
    int64_t loop = loopD < 9e15 ? static_cast<int64_t>(loopD) : int64_t{9000000000000000};
    if (loop != n.loopIndex) {
        if (seq) {
            // The old loop is played out before the reset, so children near its end still
            // complete. A step that skips several loops does this only once.
            if (RenderSequence(slot, len, g) == Status::Aborted) return Status::Aborted;
            ResetLoop(n);
        }
        n.loopIndex = loop;
    }
    // The kEps above can round up into the next loop slightly early, which would make p negative.
    double p = std::max(0.0, t - loopD * len);
    if (seq) return RenderSequence(slot, p, g);
    float u = static_cast<float>(std::min(1.0, p / len));
    if (n.loopType == LoopType::Yoyo && (loop & 1)) u = 1 - u;
    ApplyLeaf(n, u);
    return Status::Running;
}

// Drives the node to the end of its last loop (the current one when endless).
void TweenManager::Impl::GotoEnd(uint32_t slot, const Guard& g) {
    Node& n = nodes[slot];
    // A tween may be completed before its first render, in which case nothing has been captured
    // yet.
    if (!n.captured) {
        Capture(n);
        n.captured = true;
    }
    n.started = true;
    if (n.kind == Kind::Sequence) {
        // The result is dropped because callbacks may have ended the node; callers check that
        // themselves.
        RenderSequence(slot, LoopLength(n), g);
        return;
    }
    int loops = n.loops < 0 ? 1 : n.loops;
    ApplyLeaf(n, n.loopType == LoopType::Yoyo && loops % 2 == 0 ? 0.0f : 1.0f);
}

void TweenManager::Impl::Rewind(uint32_t slot) {
    Node& n = nodes[slot];
    // Children go back last to first, so the earliest one writes last. With x going 0 to 1 and
    // then 1 to 2, the rewind writes 1, then 0.
    for (size_t i = n.children.size(); i-- > 0;) Rewind(n.children[i].slot);
    if (n.kind != Kind::Sequence && n.captured) ApplyLeaf(n, 0.0f);
    n.elapsed = 0;
    n.loopIndex = 0;
    n.started = false;
    n.completed = false;
    n.completedInLoop = false;
}

// ---- ending ----

void TweenManager::Impl::Release(uint32_t slot) {
    Node& n = nodes[slot];
    if (n.state != State::Alive) return;
    // Changed before any callback runs, so handles to this tween are already stale inside the
    // OnKill callbacks.
    n.generation = n.generation + 1 == 0 ? 1 : n.generation + 1;  // 0 is the null handle
    ++n.epoch;
    // Adopted children left this count in Adopt, so only roots are subtracted.
    if (n.parent == kNone && topLevel > 0) --topLevel;
    n.state = State::Free;  // dead to handles from here on; the slot is reused only below
    // Children go first, so their OnKill callbacks run before the parent's.
    for (size_t i = 0; i < n.children.size(); ++i) Release(n.children[i].slot);
    n.children.clear();
    auto kill = std::move(n.onKill);
    n.onKill = nullptr;
    n.onComplete = nullptr;
    n.setter = nullptr;
    // Must come before the target is cleared, since the index is searched by it.
    if (n.target) Unindex(slot);
    n.target = nullptr;
    n.hasTarget = false;
    freeList.push_back(slot);
    // Last, because the slot is already free: a tween made in this callback may take it over, so n
    // must not be touched afterwards.
    if (kill) kill();
}

void TweenManager::Impl::Kill(uint32_t slot, bool complete) {
    // A handle to a child acts on the whole sequence. The same goes for Complete and Restart.
    slot = RootOf(slot);
    Node& n = nodes[slot];
    if (n.state != State::Alive) return;
    uint32_t gen = n.generation;
    if (complete && !n.completed && TreeAlive(slot)) {
        // The new epoch makes a Render of this tween further up the stack stop when control
        // returns to it.
        Guard g{slot, gen, ++n.epoch};
        GotoEnd(slot, g);
        // Checks the generation only, so a callback that restarts the tween does not save it from
        // this kill.
        if (Get(slot, gen)) {
            n.completed = true;
            Fire(slot);
        }
    }
    if (Get(slot, gen)) Release(slot);
}

// A top-level node reached its end.
void TweenManager::Impl::Finish(uint32_t slot, const Guard& g) {
    Node& n = nodes[slot];
    // Set before the callback, so a Complete() made inside it does nothing.
    n.completed = true;
    if (!n.autoKill) n.paused = true;  // stays at the end until restarted or killed
    Fire(slot);
    if (!Intact(g)) return;  // killed or restarted by its own callback
    if (n.autoKill) Release(slot);
}

void TweenManager::Impl::Complete(uint32_t slot) {
    slot = RootOf(slot);
    Node& n = nodes[slot];
    if (n.state != State::Alive || n.completed) return;
    // With a dead target the tween is dropped without OnComplete; only OnKill runs.
    if (!TreeAlive(slot)) {
        Release(slot);
        return;
    }
    Guard g{slot, n.generation, ++n.epoch};
    GotoEnd(slot, g);
    if (Intact(g)) Finish(slot, g);
}

void TweenManager::Impl::Restart(uint32_t slot) {
    slot = RootOf(slot);
    Node& n = nodes[slot];
    if (n.state != State::Alive) return;
    // Stops a Render in progress from writing its old position over the rewound one. Elapsed time
    // returns to zero, so the delay is waited out again.
    ++n.epoch;
    Rewind(slot);
    ResetLoop(n);
    n.paused = false;
}

// Whether the tween may go into the sequence `seqSlot` of this manager.
bool TweenManager::Impl::Adoptable(uint32_t seqSlot, const Node* seq, Impl* childManager, uint32_t childSlot,
                                   uint32_t childGen) {
    // A handle whose manager is gone arrives here as a null childManager and is refused.
    if (!seq || seq->kind != Kind::Sequence || childManager != this) return false;
    Node* c = Get(childSlot, childGen);
    if (!c || c->parent != kNone || childSlot == seqSlot) return false;
    // If S already sits inside P, adding P to S would close a cycle and the tree walks would never
    // end.
    return RootOf(seqSlot) != childSlot;  // never inside itself
}

// Makes a free tween a child of the sequence, starting `start` seconds into it; returns the
// child's length, or a negative value when it cannot be adopted.
float TweenManager::Impl::Adopt(uint32_t seqSlot, Node* seq, Impl* childManager, uint32_t childSlot,
                                uint32_t childGen, float start) {
    if (!Adoptable(seqSlot, seq, childManager, childSlot, childGen)) return -1;
    Node& c = nodes[childSlot];
    c.parent = seqSlot;
    c.elapsed = 0;
    c.started = false;
    // The entry in the order list stays until the next Update clears it; the loops skip it because
    // it now has a parent.
    if (topLevel > 0) --topLevel;
    seq->children.push_back({childSlot, start});
    return ChildLength(c);
}

int TweenManager::Impl::KillWhere(const void* key, bool complete) {
    return key ? KillTarget(key, complete) : KillAllWhere(nullptr, complete);
}

// Same as the scan below for one target, in the same order, through the index: the top-level
// tweens holding the target end oldest first; tweens made by their callbacks meanwhile stay. The
// next one is looked up afresh after each kill, since callbacks may end or adopt others.
int TweenManager::Impl::KillTarget(const void* key, bool complete) {
    // Stamps from here on belong to tweens made by callbacks during this call. With stamps 3, 5
    // and 9 and a limit of 10, the passes end 3, then 5, then 9.
    const uint64_t limit = nextStamp;
    uint64_t last = 0;
    int count = 0;
    for (;;) {
        auto it = byTarget.find(key);
        if (it == byTarget.end()) break;
        uint32_t next = kNone;
        uint64_t nextAt = limit;
        for (uint32_t slot : it->second) {
            // Several children of one sequence may share the target; they all lead to the same
            // root, which is ended and counted once.
            uint32_t root = RootOf(slot);
            uint64_t at = nodes[root].stamp;
            if (at > last && at < nextAt) {
                next = root;
                nextAt = at;
            }
        }
        if (next == kNone) break;
        last = nextAt;
        Kill(next, complete);
        ++count;
    }
    return count;
}

// Every top-level tween in creation order, or those whose tree holds `key`.
int TweenManager::Impl::KillAllWhere(const void* key, bool complete) {
    int count = 0;
    const size_t n = order.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy, since a callback that creates a tween may reallocate the list.
        auto [slot, gen] = order[i];
        Node* node = Get(slot, gen);
        if (!node || node->parent != kNone) continue;
        if (key && !TreeHolds(slot, key)) continue;
        Kill(slot, complete);
        ++count;
    }
    return count;
}

void TweenManager::Impl::Update(float dt, float udt) {
    // An Update called from a callback does nothing, so no tween advances twice.
    if (updating) return;
    updating = true;
    // A negative, infinite or NaN step counts as no time at all.
    const double scaled = std::isfinite(dt) && dt > 0 ? dt : 0.0;
    const double unscaled = std::isfinite(udt) && udt > 0 ? udt : 0.0;
    const size_t count = order.size();  // tweens made by callbacks wait for the next update
    for (size_t i = 0; i < count; ++i) {
        auto [slot, gen] = order[i];
        Node* node = Get(slot, gen);
        if (!node || node->parent != kNone) continue;
        // Checked before the pause, so paused tweens with dead targets are cleaned up too.
        if (!TreeAlive(slot)) {
            Release(slot);
            continue;
        }
        if (node->paused) continue;
        node->elapsed += node->unscaled ? unscaled : scaled;
        Guard g{slot, gen, node->epoch};
        Status s = Render(slot, node->elapsed, g);
        if (s == Status::Completed && Intact(g)) Finish(slot, g);
    }
    // The list shrinks only here, after the loop, so the indexes of this loop and of a
    // KillAllWhere run from a callback stay valid. Creation order is kept.
    std::erase_if(order, [this](const std::pair<uint32_t, uint32_t>& e) {
        const Node& n = nodes[e.first];
        return n.state != State::Alive || n.generation != e.second || n.parent != kNone;
    });
    updating = false;
}

// ---- handles ----

TweenManager::Impl* TweenManager::Live(const Tween& t) {
    if (!t.manager_) return nullptr;
    // The pointer is only compared until a match is found, never followed.
    for (auto& [m, serial] : Registry())
        if (m == t.manager_ && serial == t.serial_) return t.manager_->impl_.get();
    return nullptr;
}

#define THRONG_TWEEN_NODE(im, node)                     \
    TweenManager::Impl* im = TweenManager::Live(*this); \
    Node* node = im ? im->Get(slot_, generation_) : nullptr

bool Tween::IsActive() const {
    THRONG_TWEEN_NODE(im, n);
    return n != nullptr;
}
bool Tween::IsPlaying() const {
    THRONG_TWEEN_NODE(im, n);
    if (!n) return false;
    // Pausing works on the root, so a child reports the state of its whole sequence. A tween
    // waiting out its delay counts as playing.
    const Node& root = im->nodes[im->RootOf(slot_)];
    return !root.paused && !root.completed;
}
void Tween::Kill(bool complete) {
    THRONG_TWEEN_NODE(im, n);
    if (n) im->Kill(slot_, complete);
}
void Tween::Pause() {
    THRONG_TWEEN_NODE(im, n);
    if (n) im->nodes[im->RootOf(slot_)].paused = true;
}
void Tween::Play() {
    THRONG_TWEEN_NODE(im, n);
    if (!n) return;
    Node& root = im->nodes[im->RootOf(slot_)];
    // A finished tween kept by SetAutoKill(false) does not resume; it needs Restart.
    if (!root.completed) root.paused = false;
}
void Tween::Restart() {
    THRONG_TWEEN_NODE(im, n);
    if (n) im->Restart(slot_);
}
void Tween::Complete() {
    THRONG_TWEEN_NODE(im, n);
    if (n) im->Complete(slot_);
}
// The setters change the node of this handle, not its root, and do nothing on a stale handle.
Tween& Tween::SetEase(Ease ease) {
    THRONG_TWEEN_NODE(im, n);
    if (n) n->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    THRONG_TWEEN_NODE(im, n);
    if (n) n->delay = SafeSeconds(seconds);
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    THRONG_TWEEN_NODE(im, n);
    if (n) n->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    THRONG_TWEEN_NODE(im, n);
    if (!n) return *this;
    // Zero becomes one loop, and any negative count means endless.
    n->loops = loops < 0 ? -1 : std::max(loops, 1);
    // RenderSequence only plays forward, so a sequence cannot yoyo.
    n->loopType = n->kind == Kind::Sequence ? LoopType::Restart : type;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    THRONG_TWEEN_NODE(im, n);
    if (n) n->autoKill = autoKill;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    THRONG_TWEEN_NODE(im, n);
    if (n) n->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    THRONG_TWEEN_NODE(im, n);
    if (n) n->onKill = std::move(fn);
    return *this;
}

Tween& Tween::Append(Tween t) {
    THRONG_TWEEN_NODE(im, n);
    if (!im) return *this;
    const float length =
        im->Adopt(slot_, n, TweenManager::Live(t), t.slot_, t.generation_, n ? n->seqLength : 0);
    if (length < 0) return *this;
    // The child's length is read once, when it is adopted. At length 2, appending 1.5 s starts the
    // child at 2 and makes the length 3.5.
    n->lastAppendStart = n->seqLength;
    n->seqLength += length;
    return *this;
}
Tween& Tween::AppendInterval(float seconds) {
    THRONG_TWEEN_NODE(im, n);
    // lastAppendStart stays put, so a Join after an interval still starts with the last appended
    // tween.
    if (n && n->kind == Kind::Sequence) n->seqLength += SafeSeconds(seconds);
    return *this;
}
Tween& Tween::Join(Tween t) {
    THRONG_TWEEN_NODE(im, n);
    if (!im) return *this;
    const float length =
        im->Adopt(slot_, n, TweenManager::Live(t), t.slot_, t.generation_, n ? n->lastAppendStart : 0);
    if (length < 0) return *this;
    // Continuing that example, joining 3 s also starts at 2 and stretches the length to 5, while
    // joining 1 s leaves 3.5.
    n->seqLength = std::max(n->seqLength, n->lastAppendStart + length);
    return *this;
}

#undef THRONG_TWEEN_NODE

// ---- manager ----

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
    impl_->serial = g_nextSerial++;
    if (g_nextSerial == 0) g_nextSerial = 1;
    Registry().emplace_back(this, impl_->serial);
}

TweenManager::~TweenManager() {
    // No callbacks here: the world kills its tweens (running OnKill) while the objects still exist.
    std::erase_if(Registry(),
                  [this](const std::pair<const TweenManager*, uint32_t>& e) { return e.first == this; });
}

Tween TweenManager::Sequence() {
    // The duration is zero because a sequence's length grows in seqLength as tweens are added.
    return impl_->HandleOf(impl_->Alloc(Kind::Sequence, 0));
}

int TweenManager::Kill(const Transform& target, bool complete) {
    return impl_->KillWhere(static_cast<const void*>(&target), complete);
}
int TweenManager::Kill(const void* target, bool complete) {
    // KillWhere takes null to mean every tween, so a null target must stop here.
    return target ? impl_->KillWhere(target, complete) : 0;
}
int TweenManager::KillAll(bool complete) {
    return impl_->KillWhere(nullptr, complete);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    impl_->Update(deltaTime, unscaledDeltaTime);
}
size_t TweenManager::ActiveCount() const {
    // A sequence counts as one whatever it holds; paused tweens and finished ones that were kept
    // are included.
    return impl_->topLevel;
}

TweenManager& Tweens() {
    return World::Current().Tweens();
}

}  // namespace engine
