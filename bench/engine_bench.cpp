// Engine frame costs. Run a Release build:
//   build-rel/bench/engine_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// allocs_per_frame counts global operator new calls during the timed frames, after warm-up.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/animator.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace {
// Replaces the global new and delete to count allocations, then measures worlds filled with idle
// components, waiting tasks, tweens or colliders. The frame benchmarks populate a world, run it
// past its start-up and hand it to TimeFrames, which compares this counter before and after the
// timed loop. The lookup, trigger phase and overlap benchmarks time one call in place of a whole
// frame and report no allocations. The counter is shared by the whole process, so only differences
// between two readings mean anything.
std::atomic<uint64_t> g_allocations{0};
}

// The replacements below pair malloc with free; GCC sees the inlined free beside a new-expression
// and warns although the pair is consistent.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// A size of 0 is raised to 1 because malloc(0) may return null, which would be thrown here as a
// failure. Relaxed order is enough: the counter orders no other memory.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once, there.
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
// Counts the request before it is tried and reports failure as null, since this form may not
// throw.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return ::operator new(size, t);
}
// Every new form above gets its memory from malloc, so each delete form, sized or not, can hand it
// straight to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// Called by the language when a constructor throws inside a nothrow new-expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

constexpr float kStep = 1.0f / 60.0f;

class Idle : public Behaviour {
protected:
    // ClobberMemory is a compiler barrier that does no work at run time, so what is measured is
    // the cost of reaching Update.
    void Update() override { benchmark::ClobberMemory(); }
};

// Waits on game seconds forever; most frames it is only tested, every `period` it resumes.
class Waiter : public Behaviour {
public:
    explicit Waiter(float period) : period_(period) {}
    int wakeUps = 0;

protected:
    void Start() override { StartTask(Loop()); }

private:
    // The coroutine never returns, so each Waiter keeps one task running for as long as it lives.
    Task Loop() {
        for (;;) {
            co_await WaitForSeconds(period_);
            ++wakeUps;
        }
    }
    float period_;
};

// The default of 240 frames is 4 game seconds. The slowest Waiter in this file waits 1.249 s and
// the longest tween cycle step is under a second, so all of them have come round at least once
// before timing.
void Warm(World& w, int frames = 240) {
    for (int i = 0; i < frames; ++i) w.Step(kStep);
}

// Runs the timed frames and reports allocations per frame.
template <class Before>
void TimeFrames(benchmark::State& state, World& world, Before before) {
    // Anything before() allocates lands in the count as well, since both readings enclose the
    // whole loop.
    uint64_t allocs = g_allocations.load();
    int64_t frames = 0;
    for (auto _ : state) {
        before();
        world.Step(kStep);
        ++frames;
    }
    // Read before the counters are filled in, because inserting into state.counters can itself
    // allocate.
    allocs = g_allocations.load() - allocs;
    // The guard covers a run whose loop never executed.
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}

// sinks: where the value tweens write; sized here, before any tween points into it.
void StartTweens(World& world, std::vector<GameObject*>& objects, int count, std::vector<float>& sinks) {
    TweenManager& tw = world.Tweens();
    // The value tweens keep raw pointers into this vector, so the caller must not resize it and
    // must keep it alive while the world is stepped. objects needs at least count entries.
    sinks.assign(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        Transform& t = objects[static_cast<size_t>(i)]->GetTransform();
        // The four kinds are dealt out in turn, so 1000 objects get 250 of each.
        switch (i % 4) {
            case 0:
                tw.LocalMove(t, {1, 0, 1}, 0.7f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                tw.Scale(t, 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
                break;
            // Up for 0.3 s, a rest of 0.2 s, back for 0.3 s: one loop lasts 0.8 s. It ends at the
            // origin, so plain restarts need no Yoyo.
            case 2:
                tw.Sequence()
                    .Append(tw.LocalMove(t, {0, 1, 0}, 0.3f))
                    .AppendInterval(0.2f)
                    .Append(tw.LocalMove(t, {0, 0, 0}, 0.3f))
                    .SetLoops(-1);
                break;
            default: {
                // The lambda copies this pointer; capturing the local by reference would leave it
                // dangling after the loop pass.
                float* sink = &sinks[static_cast<size_t>(i)];
                tw.Value(
                      0, 1, 0.5f, [sink](float v) { *sink = v; }, objects[static_cast<size_t>(i)]->Id())
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            }
        }
    }
}

void BM_FrameIdleTasksTweens(benchmark::State& state) {
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 10000; ++i) {
        GameObject& o = world.CreateObject("idle");
        o.AddComponent<Idle>();
        objects.push_back(&o);
    }
    // The first 1000 objects carry a Waiter and, below, a tween beside their Idle. Periods run
    // from 0.25 to 1.249 s, which spreads the wake-ups over different frames.
    for (int i = 0; i < 1000; ++i) objects[static_cast<size_t>(i)]->AddComponent<Waiter>(0.25f + 0.001f * i);
    std::vector<float> sinks;
    StartTweens(world, objects, 1000, sinks);
    Warm(world);
    TimeFrames(state, world, [] {});
    state.counters["tasks"] = static_cast<double>(world.RunningTaskCount());
    state.counters["tweens"] = static_cast<double>(world.Tweens().ActiveCount());
}
BENCHMARK(BM_FrameIdleTasksTweens)->Unit(benchmark::kMicrosecond);

// Objects shaped like crowd members and UI: most components have no per-frame step (renderer,
// animator, collider, image, label); half of the objects have one with an Update.
void BM_FrameMostlyPassiveComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < 2000; ++i) {
        GameObject& o = world.CreateObject("member");
        o.AddComponent<MeshRenderer>();
        o.AddComponent<Animator>();
        o.AddComponent<Collider>().SetRadius(0.0f);
        o.GetTransform().SetPosition({static_cast<float>(i), 0, 0});  // apart: no trigger pairs
        // Odd objects get the two UI components and even ones an Idle, 1000 of each.
        if (i % 2) {
            o.AddComponent<Image>();
            o.AddComponent<Label>();
        } else {
            o.AddComponent<Idle>();
        }
    }
    Warm(world);
    TimeFrames(state, world, [] {});
}
BENCHMARK(BM_FrameMostlyPassiveComponents)->Unit(benchmark::kMicrosecond);

// A UI lookup as layout does it: the rect among an object's other components.
void BM_GetComponentFinalClass(benchmark::State& state) {
    World world;
    GameObject& o = world.CreateObject("button");
    o.AddComponent<Image>();
    o.AddComponent<Button>();
    o.AddComponent<Label>();
    o.AddComponent<RectTransform>();
    // DoNotOptimize keeps the result in use; otherwise the compiler could drop the lookup.
    for (auto _ : state) benchmark::DoNotOptimize(o.GetComponent<RectTransform>());
}
BENCHMARK(BM_GetComponentFinalClass);

// 500 spheres on circles through each other's paths; every frame some pairs start and end.
void BM_TriggerSpheres500(benchmark::State& state) {
    World world;
    struct Mover {
        Transform* t;
        float cx, cz, r, speed, phase;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < 500; ++i) {
        GameObject& o = world.CreateObject("sphere");
        // Layers 0 to 3 in turn. Pairs of layers 0 and 3 are switched off below, so the layer
        // filter has something to reject.
        o.SetLayer(i % 4);
        o.AddComponent<Collider>().SetRadius(0.5f);
        float fi = static_cast<float>(i);
        // Scattered by fixed arithmetic, so each run moves the same way. For i = 7: centre x is
        // 51.1 mod 40 - 20 = -8.9, centre z is 21.7 - 20 = 1.7, radius 2 + 2 = 4, speed 0.5 + 1.09
        // = 1.59, phase 7.
        movers.push_back({&o.GetTransform(), std::fmod(fi * 7.3f, 40.0f) - 20,
                          std::fmod(fi * 3.1f, 40.0f) - 20, 2 + std::fmod(fi, 5.0f),
                          0.5f + std::fmod(fi * 0.37f, 1.5f), fi});
    }
    world.GetPhysics().SetLayerCollision(0, 3, false);
    double time = 0;
    // Shared by the warm-up and the timed loop and captures time by reference, so the circles
    // continue without a jump. Its cost is part of the timed frame.
    auto move = [&] {
        time += kStep;
        for (const Mover& m : movers) {
            float a = static_cast<float>(time) * m.speed + m.phase;
            m.t->SetLocalPosition({m.cx + m.r * std::cos(a), 0, m.cz + m.r * std::sin(a)});
        }
    };
    // Warm would step the world with the spheres at rest, so the warm-up is written out with move.
    for (int i = 0; i < 240; ++i) {
        move();
        world.Step(kStep);
    }
    TimeFrames(state, world, move);
    state.counters["pairs"] = static_cast<double>(world.GetPhysics().TouchingPairCount());
}
BENCHMARK(BM_TriggerSpheres500)->Unit(benchmark::kMicrosecond);

// The trigger phase alone for the same kind of crowd, without the movement.
void BM_TriggerPhaseOnly500(benchmark::State& state) {
    World world;
    for (int i = 0; i < 500; ++i) {
        GameObject& o = world.CreateObject("sphere");
        float fi = static_cast<float>(i);
        o.GetTransform().SetLocalPosition(
            {std::fmod(fi * 7.3f, 40.0f) - 20, 0, std::fmod(fi * 3.1f, 40.0f) - 20});
        o.AddComponent<Collider>().SetRadius(0.5f);
    }
    // One full step first, so the timed calls do not include the first frame. Nothing moves
    // afterwards, and each call sees the same positions.
    world.Step(kStep);
    for (auto _ : state) world.GetPhysics().Step();
}
BENCHMARK(BM_TriggerPhaseOnly500)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere500(benchmark::State& state) {
    World world;
    for (int i = 0; i < 500; ++i) {
        GameObject& o = world.CreateObject("sphere");
        float fi = static_cast<float>(i);
        o.GetTransform().SetLocalPosition(
            {std::fmod(fi * 7.3f, 40.0f) - 20, 0, std::fmod(fi * 3.1f, 40.0f) - 20});
        o.AddComponent<Collider>();
    }
    // The caller provides the result array, and its size is passed as the limit; keep the 16 in
    // the call equal to it.
    Collider* out[16];
    int found = 0;
    for (auto _ : state) {
        found = world.GetPhysics().OverlapSphere({0, 0, 0}, 3, out, 16);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_OverlapSphere500)->Unit(benchmark::kMicrosecond);

// Allocation checks on their own: tasks that keep waiting on seconds (and wake), tweens that run.
void BM_AllocsWaitingTasks(benchmark::State& state) {
    World world;
    // Periods of 0.05 to 0.15 s are about 3 to 9 frames, so wake-ups recur throughout the timed
    // loop and resuming is checked along with waiting.
    for (int i = 0; i < 1000; ++i) world.CreateObject("w").AddComponent<Waiter>(0.05f + 0.0001f * i);
    Warm(world);
    TimeFrames(state, world, [] {});
}
BENCHMARK(BM_AllocsWaitingTasks)->Unit(benchmark::kMicrosecond);

void BM_AllocsRunningTweens(benchmark::State& state) {
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 1000; ++i) objects.push_back(&world.CreateObject("t"));
    std::vector<float> sinks;
    // No components with an Update and no tasks here, so allocations in the frame can be laid to
    // the tweens.
    StartTweens(world, objects, 1000, sinks);
    Warm(world);
    TimeFrames(state, world, [] {});
}
BENCHMARK(BM_AllocsRunningTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
