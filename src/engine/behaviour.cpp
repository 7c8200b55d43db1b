/*
 * Passes a behaviour's enabling and its tasks on to the world it lives in.
 */
#include "engine/behaviour.h"

#include "engine/world.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake or under an inactive object only the flag changes, and the world isn't told.
    if (!awoken_ || !GetGameObject().ActiveInHierarchy()) return;
    World& w = GetWorld();
    if (enabled)
        w.EnableBehaviour(*this);
    else
        w.DisableBehaviour(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && GetGameObject().ActiveInHierarchy(); }

TaskHandle Behaviour::StartTask(Task task) { return GetWorld().StartTask(*this, std::move(task)); }

void Behaviour::StopTask(TaskHandle& task) {
    GetWorld().StopTask(task);
    task = {};
}

void Behaviour::StopAllTasks() { GetWorld().StopAllTasks(*this); }

namespace {
// Taken by value, so fn lives in the coroutine's frame through the wait; a reference could dangle
// by then.
Task InvokeTask(std::function<void()> fn, float delay) {
    co_await WaitForSeconds(delay);
    if (fn) fn();
}
}  // namespace

TaskHandle Behaviour::Invoke(std::function<void()> fn, float delaySeconds) {
    return StartTask(InvokeTask(std::move(fn), delaySeconds));
}

}  // namespace engine
