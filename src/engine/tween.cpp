// Tween pool. Every tween or sequence is a node in a deque (references stay put while callbacks
// create more); a handle is slot + generation, the generation moves on when the node dies.
// Top-level nodes update in creation order from `order`; children belong to their sequence and
// are driven by its clock. Callbacks are moved out of the node while they run, so a callback that
// kills or replaces its own tween never destroys the function that is running.
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "engine/game_object.h"
#include "engine/trig.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr double kEps = 1e-6;  // fixed 1/60 s steps add up with rounding errors

enum class Kind : uint8_t {
    Move,
    LocalMove,
    Scale,
    Punch,
    Anchored,
    AnchoredX,
    ImageColor,
    LabelColor,
    ImageFade,
    Value,
    Sequence
};
enum class State : uint8_t { Free, Alive };
enum class Status : uint8_t { Running, Completed, Aborted };

double SafeSeconds(float s) {
    return std::isfinite(s) && s > 0 ? static_cast<double>(s) : 0.0;
}

struct Child {
    uint32_t slot;
    double start;
};

struct Node {
    State state = State::Free;
    uint32_t generation = 1;
    uint32_t epoch = 0;  // moves on at Restart / Complete / Kill, so a running update can tell
    Kind kind = Kind::Value;
    uint32_t parent = kNone;

    void* target = nullptr;
    ObjectId targetId{};
    bool hasTarget = false;
    float from[4] = {};
    float to[4] = {};
    int vibrato = 10;
    float elasticity = 1;

    double duration = 0;
    double delay = 0;
    double elapsed = 0;  // top level: seconds since it started updating, delay included
    int64_t loopIndex = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool autoKill = true;
    bool paused = false;
    bool completed = false;
    bool started = false;
    bool captured = false;
    bool completedInLoop = false;  // child: done for the current loop of its sequence

    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::function<void(float)> setter;

    std::vector<Child> children;
    double seqLength = 0;
    double lastAppendStart = 0;
};

struct Guard {
    uint32_t slot;
    uint32_t generation;
    uint32_t epoch;
};

std::vector<std::pair<const TweenManager*, uint32_t>>& Registry() {
    static std::vector<std::pair<const TweenManager*, uint32_t>> r;
    return r;
}
uint32_t g_nextSerial = 1;

}  // namespace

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
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutSine:
            return -(engine::Cos(kPi * t) - 1) / 2;
    }
    return t;
}

struct TweenManager::Impl {
    TweenManager* self = nullptr;
    uint32_t serial = 0;
    std::deque<Node> nodes;
    std::vector<uint32_t> freeList;
    std::vector<std::pair<uint32_t, uint32_t>> order;  // (slot, generation) in creation order
    size_t topLevel = 0;
    bool updating = false;

    Tween HandleOf(uint32_t slot) { return Tween(self, serial, slot, nodes[slot].generation); }

    Node* Get(uint32_t slot, uint32_t generation) {
        if (slot >= nodes.size()) return nullptr;
        Node& n = nodes[slot];
        return n.state == State::Alive && n.generation == generation ? &n : nullptr;
    }
    uint32_t RootOf(uint32_t slot) {
        while (nodes[slot].parent != kNone) slot = nodes[slot].parent;
        return slot;
    }
    bool Intact(const Guard& g) {
        Node* n = Get(g.slot, g.generation);
        return n && n->epoch == g.epoch;
    }

    uint32_t Alloc(Kind kind, double duration) {
        uint32_t slot;
        if (!freeList.empty()) {
            slot = freeList.back();
            freeList.pop_back();
        } else {
            slot = static_cast<uint32_t>(nodes.size());
            nodes.emplace_back();
        }
        Node& n = nodes[slot];
        std::vector<Child> keep = std::move(n.children);
        uint32_t gen = n.generation;
        n = Node{};
        n.children = std::move(keep);
        n.children.clear();
        n.generation = gen;
        n.state = State::Alive;
        n.kind = kind;
        n.duration = duration;
        if (kind == Kind::Punch) n.ease = Ease::Linear;
        order.emplace_back(slot, gen);
        ++topLevel;
        return slot;
    }

    template <class C>
    uint32_t AllocFor(Kind kind, C& component, void* target, double duration) {
        uint32_t slot = Alloc(kind, duration);
        Node& n = nodes[slot];
        n.target = target;
        n.targetId = component.GetGameObject().Id();
        n.hasTarget = true;
        return slot;
    }

    bool TargetAlive(const Node& n) const { return !n.hasTarget || IsAlive(n.targetId); }
    bool TreeAlive(uint32_t slot) {
        const Node& n = nodes[slot];
        if (!TargetAlive(n)) return false;
        for (const Child& c : n.children)
            if (!TreeAlive(c.slot)) return false;
        return true;
    }
    bool TreeHolds(uint32_t slot, const void* key) {
        const Node& n = nodes[slot];
        if (n.target == key) return true;
        for (const Child& c : n.children)
            if (TreeHolds(c.slot, key)) return true;
        return false;
    }

    static double LoopLength(const Node& n) { return n.kind == Kind::Sequence ? n.seqLength : n.duration; }
    static double ChildLength(const Node& n) { return n.delay + LoopLength(n) * std::max(n.loops, 1); }

    // ---- reading and writing targets ----

    void Capture(Node& n) {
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
    static void Set3(float* d, Vector3 v) {
        d[0] = v.x;
        d[1] = v.y;
        d[2] = v.z;
    }
    static void SetColor(float* d, engine::Color c) {
        d[0] = c.r;
        d[1] = c.g;
        d[2] = c.b;
        d[3] = c.a;
    }
    // e == 1 writes the end value exactly, e == 0 the start value.
    static float Mix(float a, float b, float e) { return e == 1 ? b : (e == 0 ? a : a + (b - a) * e); }
    static Vector3 Mix3(const Node& n, float e) {
        return {Mix(n.from[0], n.to[0], e), Mix(n.from[1], n.to[1], e), Mix(n.from[2], n.to[2], e)};
    }
    static engine::Color MixColor(const Node& n, float e) {
        return {Mix(n.from[0], n.to[0], e), Mix(n.from[1], n.to[1], e), Mix(n.from[2], n.to[2], e),
                Mix(n.from[3], n.to[3], e)};
    }
    static float PunchCurve(const Node& n, float u) {
        if (u <= 0 || u >= 1) return 0;
        float s = engine::Sin(static_cast<float>(n.vibrato) * kPi * u);
        if (s < 0) s *= n.elasticity;
        return s * (1 - u);
    }

    // u: time through the loop, 0..1, already mirrored for yoyo.
    void ApplyLeaf(Node& n, float u) {
        if (!TargetAlive(n)) return;  // killed at the next update
        if (n.kind == Kind::Punch) {
            float f = PunchCurve(n, Evaluate(n.ease, u));
            auto* t = static_cast<Transform*>(n.target);
            if (f == 0)
                t->SetLocalScale({n.from[0], n.from[1], n.from[2]});
            else
                t->SetLocalScale({n.from[0] + n.to[0] * f, n.from[1] + n.to[1] * f, n.from[2] + n.to[2] * f});
            return;
        }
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

    // Runs a stored callback; it goes back into the node afterwards unless the node died or got a
    // new one meanwhile.
    void Fire(uint32_t slot) {
        Node& n = nodes[slot];
        if (!n.onComplete) return;
        uint32_t gen = n.generation;
        auto fn = std::move(n.onComplete);
        n.onComplete = nullptr;
        fn();
        if (n.state == State::Alive && n.generation == gen && !n.onComplete) n.onComplete = std::move(fn);
    }

    // ---- the clock ----

    Status RenderSequence(uint32_t slot, double p, const Guard& g) {
        for (size_t i = 0; i < nodes[slot].children.size(); ++i) {
            Child c = nodes[slot].children[i];
            Node& ch = nodes[c.slot];
            if (ch.completedInLoop) continue;
            double local = p - c.start;
            if (local < 0) continue;
            Status s = Render(c.slot, local, g);
            if (s == Status::Aborted || !Intact(g)) return Status::Aborted;
            if (s == Status::Completed) {
                ch.completedInLoop = true;
                Fire(c.slot);
                if (!Intact(g)) return Status::Aborted;
            }
        }
        return Status::Running;
    }

    void ResetLoop(Node& n) {
        for (const Child& c : n.children) {
            Node& ch = nodes[c.slot];
            ch.completedInLoop = false;
            ch.started = false;
            ch.loopIndex = 0;
            ResetLoop(ch);
        }
    }

    // time: the node's own time, delay included. Writes the targets for that time.
    Status Render(uint32_t slot, double time, const Guard& g) {
        Node& n = nodes[slot];
        double t = time - n.delay;
        if (t < 0) return Status::Running;
        if (!n.started) {
            n.started = true;
            if (!n.captured) {
                Capture(n);
                n.captured = true;
            }
        }
        const bool seq = n.kind == Kind::Sequence;
        const double len = LoopLength(n);
        int loops = n.loops;
        if (n.parent != kNone && loops < 0) loops = 1;
        if (loops > 0 && t + kEps >= len * loops) {
            if (seq)
                return RenderSequence(slot, len, g) == Status::Aborted ? Status::Aborted : Status::Completed;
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
        double loopD = std::floor((t + kEps) / len);
        int64_t loop = loopD < 9e15 ? static_cast<int64_t>(loopD) : int64_t{9000000000000000};
        if (loop != n.loopIndex) {
            if (seq) {
                if (RenderSequence(slot, len, g) == Status::Aborted) return Status::Aborted;
                ResetLoop(n);
            }
            n.loopIndex = loop;
        }
        double p = std::max(0.0, t - loopD * len);
        if (seq) return RenderSequence(slot, p, g);
        float u = static_cast<float>(std::min(1.0, p / len));
        if (n.loopType == LoopType::Yoyo && (loop & 1)) u = 1 - u;
        ApplyLeaf(n, u);
        return Status::Running;
    }

    // Drives the node to the end of its last loop (the current one when endless).
    void GotoEnd(uint32_t slot, const Guard& g) {
        Node& n = nodes[slot];
        if (!n.captured) {
            Capture(n);
            n.captured = true;
        }
        n.started = true;
        if (n.kind == Kind::Sequence) {
            RenderSequence(slot, LoopLength(n), g);
            return;
        }
        int loops = n.loops < 0 ? 1 : n.loops;
        ApplyLeaf(n, n.loopType == LoopType::Yoyo && loops % 2 == 0 ? 0.0f : 1.0f);
    }

    void Rewind(uint32_t slot) {
        Node& n = nodes[slot];
        for (size_t i = n.children.size(); i-- > 0;) Rewind(n.children[i].slot);
        if (n.kind != Kind::Sequence && n.captured) ApplyLeaf(n, 0.0f);
        n.elapsed = 0;
        n.loopIndex = 0;
        n.started = false;
        n.completed = false;
        n.completedInLoop = false;
    }

    // ---- ending ----

    void Release(uint32_t slot) {
        Node& n = nodes[slot];
        if (n.state != State::Alive) return;
        n.generation = n.generation + 1 == 0 ? 1 : n.generation + 1;  // 0 is the null handle
        ++n.epoch;
        if (n.parent == kNone && topLevel > 0) --topLevel;
        n.state = State::Free;  // dead to handles from here on; the slot is reused only below
        for (size_t i = 0; i < n.children.size(); ++i) Release(n.children[i].slot);
        n.children.clear();
        auto kill = std::move(n.onKill);
        n.onKill = nullptr;
        n.onComplete = nullptr;
        n.setter = nullptr;
        n.target = nullptr;
        n.hasTarget = false;
        freeList.push_back(slot);
        if (kill) kill();
    }

    void Kill(uint32_t slot, bool complete) {
        slot = RootOf(slot);
        Node& n = nodes[slot];
        if (n.state != State::Alive) return;
        uint32_t gen = n.generation;
        if (complete && !n.completed && TreeAlive(slot)) {
            Guard g{slot, gen, ++n.epoch};
            GotoEnd(slot, g);
            if (Get(slot, gen)) {
                n.completed = true;
                Fire(slot);
            }
        }
        if (Get(slot, gen)) Release(slot);
    }

    // A top-level node reached its end.
    void Finish(uint32_t slot, const Guard& g) {
        Node& n = nodes[slot];
        n.completed = true;
        if (!n.autoKill) n.paused = true;  // stays at the end until restarted or killed
        Fire(slot);
        if (!Intact(g)) return;  // killed or restarted by its own callback
        if (n.autoKill) Release(slot);
    }

    void Complete(uint32_t slot) {
        slot = RootOf(slot);
        Node& n = nodes[slot];
        if (n.state != State::Alive || n.completed) return;
        if (!TreeAlive(slot)) {
            Release(slot);
            return;
        }
        Guard g{slot, n.generation, ++n.epoch};
        GotoEnd(slot, g);
        if (Intact(g)) Finish(slot, g);
    }

    void Restart(uint32_t slot) {
        slot = RootOf(slot);
        Node& n = nodes[slot];
        if (n.state != State::Alive) return;
        ++n.epoch;
        Rewind(slot);
        ResetLoop(n);
        n.paused = false;
    }

    // Whether the tween may go into the sequence `seqSlot` of this manager.
    bool Adoptable(uint32_t seqSlot, const Node* seq, Impl* childManager, uint32_t childSlot,
                   uint32_t childGen) {
        if (!seq || seq->kind != Kind::Sequence || childManager != this) return false;
        Node* c = Get(childSlot, childGen);
        if (!c || c->parent != kNone || childSlot == seqSlot) return false;
        return RootOf(seqSlot) != childSlot;  // never inside itself
    }

    // Makes a free tween a child of the sequence, starting `start` seconds into it; returns the
    // child's length, or a negative value when it cannot be adopted.
    float Adopt(uint32_t seqSlot, Node* seq, Impl* childManager, uint32_t childSlot, uint32_t childGen,
                float start) {
        if (!Adoptable(seqSlot, seq, childManager, childSlot, childGen)) return -1;
        Node& c = nodes[childSlot];
        c.parent = seqSlot;
        c.elapsed = 0;
        c.started = false;
        if (topLevel > 0) --topLevel;
        seq->children.push_back({childSlot, start});
        return ChildLength(c);
    }

    int KillWhere(const void* key, bool complete) {
        int count = 0;
        const size_t n = order.size();
        for (size_t i = 0; i < n; ++i) {
            auto [slot, gen] = order[i];
            Node* node = Get(slot, gen);
            if (!node || node->parent != kNone) continue;
            if (key && !TreeHolds(slot, key)) continue;
            Kill(slot, complete);
            ++count;
        }
        return count;
    }

    void Update(float dt, float udt) {
        if (updating) return;
        updating = true;
        const double scaled = std::isfinite(dt) && dt > 0 ? dt : 0.0;
        const double unscaled = std::isfinite(udt) && udt > 0 ? udt : 0.0;
        const size_t count = order.size();  // tweens made by callbacks wait for the next update
        for (size_t i = 0; i < count; ++i) {
            auto [slot, gen] = order[i];
            Node* node = Get(slot, gen);
            if (!node || node->parent != kNone) continue;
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
        std::erase_if(order, [this](const std::pair<uint32_t, uint32_t>& e) {
            const Node& n = nodes[e.first];
            return n.state != State::Alive || n.generation != e.second || n.parent != kNone;
        });
        updating = false;
    }
};

// ---- handles ----

TweenManager::Impl* TweenManager::Live(const Tween& t) {
    if (!t.manager_) return nullptr;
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
    n->loops = loops < 0 ? -1 : std::max(loops, 1);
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
    const float length = im->Adopt(slot_, n, TweenManager::Live(t), t.slot_, t.generation_, n ? n->seqLength : 0);
    if (length < 0) return *this;
    n->lastAppendStart = n->seqLength;
    n->seqLength += length;
    return *this;
}
Tween& Tween::AppendInterval(float seconds) {
    THRONG_TWEEN_NODE(im, n);
    if (n && n->kind == Kind::Sequence) n->seqLength += SafeSeconds(seconds);
    return *this;
}
Tween& Tween::Join(Tween t) {
    THRONG_TWEEN_NODE(im, n);
    if (!im) return *this;
    const float length =
        im->Adopt(slot_, n, TweenManager::Live(t), t.slot_, t.generation_, n ? n->lastAppendStart : 0);
    if (length < 0) return *this;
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

Tween TweenManager::Move(Transform& t, Vector3 to, float duration) {
    uint32_t s = impl_->AllocFor(Kind::Move, t, &t, SafeSeconds(duration));
    Impl::Set3(impl_->nodes[s].to, to);
    return impl_->HandleOf(s);
}
Tween TweenManager::LocalMove(Transform& t, Vector3 to, float duration) {
    uint32_t s = impl_->AllocFor(Kind::LocalMove, t, &t, SafeSeconds(duration));
    Impl::Set3(impl_->nodes[s].to, to);
    return impl_->HandleOf(s);
}
Tween TweenManager::Scale(Transform& t, Vector3 to, float duration) {
    uint32_t s = impl_->AllocFor(Kind::Scale, t, &t, SafeSeconds(duration));
    Impl::Set3(impl_->nodes[s].to, to);
    return impl_->HandleOf(s);
}
Tween TweenManager::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    uint32_t s = impl_->AllocFor(Kind::Punch, t, &t, SafeSeconds(duration));
    Node& n = impl_->nodes[s];
    Impl::Set3(n.to, punch);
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
    Impl::SetColor(impl_->nodes[s].to, to);
    return impl_->HandleOf(s);
}
Tween TweenManager::Color(Label& label, engine::Color to, float duration) {
    uint32_t s = impl_->AllocFor(Kind::LabelColor, label, &label, SafeSeconds(duration));
    Impl::SetColor(impl_->nodes[s].to, to);
    return impl_->HandleOf(s);
}
Tween TweenManager::Fade(Image& image, float alpha, float duration) {
    uint32_t s = impl_->AllocFor(Kind::ImageFade, image, &image, SafeSeconds(duration));
    impl_->nodes[s].to[3] = alpha;
    return impl_->HandleOf(s);
}
Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> setter,
                          ObjectId owner) {
    uint32_t s = impl_->Alloc(Kind::Value, SafeSeconds(duration));
    Node& n = impl_->nodes[s];
    n.from[0] = from;
    n.to[0] = to;
    n.captured = true;
    n.setter = std::move(setter);
    n.targetId = owner;
    n.hasTarget = !owner.IsNull();
    return impl_->HandleOf(s);
}
Tween TweenManager::Sequence() {
    return impl_->HandleOf(impl_->Alloc(Kind::Sequence, 0));
}

int TweenManager::Kill(const Transform& target, bool complete) {
    return impl_->KillWhere(static_cast<const void*>(&target), complete);
}
int TweenManager::Kill(const void* target, bool complete) {
    return target ? impl_->KillWhere(target, complete) : 0;
}
int TweenManager::KillAll(bool complete) {
    return impl_->KillWhere(nullptr, complete);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    impl_->Update(deltaTime, unscaledDeltaTime);
}
size_t TweenManager::ActiveCount() const {
    return impl_->topLevel;
}

TweenManager& Tweens() {
    return World::Current().Tweens();
}

}  // namespace engine
