// The frame: its fixed order of phases, time, and the drivers that step it.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

// ---- frame ----

void World::Step(float dt) {
    // The clocks advance before any phase runs, so input, updates, tasks and tweens of one frame
    // read the same time. With dt 0.02 and a scale of 0.5, deltaTime is 0.01 while unscaledTime
    // still grows by 0.02.
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;

    input_->BeginFrame();
    pendingPauses_.clear();
    ui_->ProcessInput(*input_, *this);

    RunStarts();
    physics_->Step();

    // The count is fixed before the loop, so an entry appended by an Update waits for the next
    // frame, and indexing stays valid if the vector grows.
    const size_t n = updating_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updating_[i];
        if (b->started_ && b->enabled_ && b->owner_->activeInHierarchy_) b->Update();
    }

    // Tasks see the results of this frame's Update calls, and LateUpdate sees what tasks and
    // tweens changed.
    ResumeTasks();
    tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);

    const size_t m = lateUpdating_.size();
    for (size_t i = 0; i < m; ++i) {
        Behaviour* b = lateUpdating_[i];
        if (b->started_ && b->enabled_ && b->owner_->activeInHierarchy_) b->LateUpdate();
    }

    EndOfFrame();
}

void World::SetApplicationPaused(bool paused) {
    pendingPauses_.push_back(paused);
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // Unlike the loops in Step, this does not test started_, so a behaviour can get the call
        // before its start.
        if (b->enabled_ && b->owner_->activeInHierarchy_) b->OnApplicationPause(paused);
    }
}

void World::EndOfFrame() {
    DestroyPending();
    if (sceneRequested_) {
        // Cleared before the switch, so a LoadScene made by the new scene's builder stays
        // requested for the next frame's end.
        sceneRequested_ = false;
        SwitchScene(pendingScene_);
    }
}

// ---- time ----

namespace Time {
float DeltaTime() {
    return World::Current().Time().deltaTime;
}
float UnscaledDeltaTime() {
    return World::Current().Time().unscaledDeltaTime;
}
float TimeScale() {
    return World::Current().Time().timeScale;
}
void SetTimeScale(float scale) {
    // A negative scale becomes 0, which stops scaled time. Step applies the new value from the
    // next frame on.
    World::Current().Time().timeScale = std::max(0.0f, scale);
}
double TimeSinceStart() {
    return World::Current().Time().time;
}
uint64_t FrameCount() {
    return World::Current().Time().frameCount;
}
}  // namespace Time

// ---- drivers ----

void FixedStepDriver::Seconds(double seconds) {
    // The small subtraction absorbs rounding: a quotient of 3.0000001 gives 3 frames, not 4, while
    // 3.5 gives 4.
    int frames = static_cast<int>(std::ceil(seconds / step_ - 1e-6));
    Frames(frames);
}

int StepAccumulator::Take(double elapsedSeconds, int maxSteps) {
    // Longer than any frame a player sits through: the wake from a sleep, a debugger's stop.
    constexpr double kLongestFrame = 0.25;
    if (elapsedSeconds > 0) owed_ += std::min(elapsedSeconds, kLongestFrame);
    const double step = step_;
    int steps = 0;
    while (owed_ >= step && steps < maxSteps) {
        owed_ -= step;
        ++steps;
    }
    // Debt left after maxSteps is dropped, so slow frames cannot pile up work. With a step of 0.02
    // and at most 5 steps, 0.25 s runs 5 and forgets 0.15; 0.05 s runs 2 and keeps 0.01.
    if (owed_ >= step) owed_ = 0;
    return steps;
}

namespace {
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RealTimeDriver::RealTimeDriver(World& world, float maxStep)
    : world_(world), maxStep_(maxStep), previous_(NowSeconds()) {}

void RealTimeDriver::Frame() {
    double now = NowSeconds();
    // Time above maxStep_ is lost, not caught up later, because previous_ moves to now.
    last_ = static_cast<float>(std::min<double>(now - previous_, maxStep_));
    previous_ = now;
    world_.Step(last_);
}

}  // namespace engine
