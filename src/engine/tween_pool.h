// Tween pool, shared by the core (tween.cpp: clock, sequences, ending, handles) and the kinds
// (tween_kinds.cpp: what each kind reads from and writes to its target). Private to the engine.
//
// Every tween or sequence is a node in a deque (references stay put while callbacks create more); a
// handle is slot + generation, the generation moves on when the node dies. Top-level nodes update in
// creation order from `order`; children belong to their sequence and are driven by its clock.
// Callbacks are moved out of the node while they run, so a callback that kills or replaces its own
// tween never destroys the function that is running.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/tween.h"

namespace engine {

namespace tween_detail {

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

inline double SafeSeconds(float s) {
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
    uint64_t stamp = 0;  // creation order, the order Kill(target) ends them in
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

}  // namespace tween_detail

struct TweenManager::Impl {
    using Kind = tween_detail::Kind;
    using Status = tween_detail::Status;
    using Node = tween_detail::Node;
    using Guard = tween_detail::Guard;

    TweenManager* self = nullptr;
    uint32_t serial = 0;
    std::deque<Node> nodes;
    std::vector<uint32_t> freeList;
    std::vector<std::pair<uint32_t, uint32_t>> order;  // (slot, generation) in creation order
    size_t topLevel = 0;
    uint64_t nextStamp = 1;
    // Target -> the live nodes tweening it, so killing one member's tweens never walks everyone's.
    std::unordered_map<const void*, std::vector<uint32_t>> byTarget;
    bool updating = false;

    Tween HandleOf(uint32_t slot) { return Tween(self, serial, slot, nodes[slot].generation); }

    Node* Get(uint32_t slot, uint32_t generation) {
        if (slot >= nodes.size()) return nullptr;
        Node& n = nodes[slot];
        return n.state == tween_detail::State::Alive && n.generation == generation ? &n : nullptr;
    }
    uint32_t RootOf(uint32_t slot) {
        while (nodes[slot].parent != tween_detail::kNone) slot = nodes[slot].parent;
        return slot;
    }
    bool Intact(const Guard& g) {
        Node* n = Get(g.slot, g.generation);
        return n && n->epoch == g.epoch;
    }

    // ---- the pool (tween.cpp) ----

    uint32_t Alloc(Kind kind, double duration);
    // Binds a new node to its target: the pointer Kill(target) matches and the object whose end kills it.
    template <class C>
    uint32_t AllocFor(Kind kind, C& component, void* target, double duration) {
        uint32_t slot = Alloc(kind, duration);
        Node& n = nodes[slot];
        n.target = target;
        n.targetId = component.GetGameObject().Id();
        n.hasTarget = true;
        byTarget[target].push_back(slot);
        return slot;
    }
    void Unindex(uint32_t slot);

    bool TargetAlive(const Node& n) const { return !n.hasTarget || IsAlive(n.targetId); }
    bool TreeAlive(uint32_t slot);
    bool TreeHolds(uint32_t slot, const void* key);

    static double LoopLength(const Node& n) { return n.kind == Kind::Sequence ? n.seqLength : n.duration; }
    static double ChildLength(const Node& n) { return n.delay + LoopLength(n) * std::max(n.loops, 1); }

    // ---- reading and writing targets, per kind (tween_kinds.cpp) ----

    // Reads the start values from the target.
    void Capture(Node& n);
    // u: time through the loop, 0..1, already mirrored for yoyo.
    void ApplyLeaf(Node& n, float u);

    // ---- callbacks, the clock, ending (tween.cpp) ----

    void Fire(uint32_t slot);
    Status RenderSequence(uint32_t slot, double p, const Guard& g);
    void ResetLoop(Node& n);
    Status Render(uint32_t slot, double time, const Guard& g);
    void GotoEnd(uint32_t slot, const Guard& g);
    void Rewind(uint32_t slot);

    void Release(uint32_t slot);
    void Kill(uint32_t slot, bool complete);
    void Finish(uint32_t slot, const Guard& g);
    void Complete(uint32_t slot);
    void Restart(uint32_t slot);

    bool Adoptable(uint32_t seqSlot, const Node* seq, Impl* childManager, uint32_t childSlot,
                   uint32_t childGen);
    float Adopt(uint32_t seqSlot, Node* seq, Impl* childManager, uint32_t childSlot, uint32_t childGen,
                float start);

    int KillWhere(const void* key, bool complete);
    int KillAllWhere(const void* key, bool complete);
    int KillTarget(const void* key, bool complete);
    void Update(float dt, float udt);
};

}  // namespace engine
