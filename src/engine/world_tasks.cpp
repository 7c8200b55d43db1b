// Frame tasks: coroutines owned by behaviours, resumed once a frame in start order.
#include <utility>
#include <vector>

#include "engine/world.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // fixed steps of 1/60 s add up with rounding errors
}  // namespace

TaskHandle World::StartTask(Behaviour& owner, Task task) {
    // Release hands the coroutine over to the slot, and FinishTask destroys it. The task runs up
    // to its first suspension before StartTask returns, so the returned handle may already be
    // finished.
    Task::Handle h = task.Release();
    if (!h) return {};
    uint32_t slot;
    if (!freeTaskSlots_.empty()) {
        slot = freeTaskSlots_.back();
        freeTaskSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(taskSlots_.size());
        taskSlots_.push_back({});
    }
    TaskSlot& t = taskSlots_[slot];
    t.handle = h;
    t.owner = &owner;
    t.alive = true;
    t.executing = false;
    t.stopRequested = false;
    ++owner.liveTasks_;
    ++runningTasks_;
    // Built before ResumeTask, which can move the slots and, if the task ends at once, advance the
    // generation.
    TaskHandle handle{slot, t.generation};
    taskOrder_.emplace_back(slot, t.generation);
    ResumeTask(slot);
    return handle;
}

bool World::IsTaskRunning(TaskHandle h) const {
    // A task asked to stop counts as ended, although its coroutine still exists until it suspends.
    return !h.IsNull() && h.slot < taskSlots_.size() && taskSlots_[h.slot].alive &&
           taskSlots_[h.slot].generation == h.generation && !taskSlots_[h.slot].stopRequested;
}

void World::StopTask(TaskHandle h) {
    if (!IsTaskRunning(h)) return;
    TaskSlot& t = taskSlots_[h.slot];
    // A coroutine must not be destroyed while it runs, as happens when a task stops itself.
    if (t.executing) {
        t.stopRequested = true;  // destroyed when it suspends
        return;
    }
    FinishTask(h.slot);
}

void World::StopAllTasks(Behaviour& owner) {
    if (owner.liveTasks_ == 0) return;
    // Finishing a task lowers liveTasks_, so the scan can end early; tasks that are only marked
    // stay counted.
    for (uint32_t i = 0; i < taskSlots_.size() && owner.liveTasks_ > 0; ++i) {
        TaskSlot& t = taskSlots_[i];
        if (!t.alive || t.owner != &owner || t.stopRequested) continue;
        if (t.executing)
            t.stopRequested = true;
        else
            FinishTask(i);
    }
}

void World::FinishTask(uint32_t slot) {
    TaskSlot& t = taskSlots_[slot];
    if (!t.alive) return;
    Task::Handle h = t.handle;
    Behaviour* owner = t.owner;
    // The slot is fully released before destroy, since a destructor may start or stop tasks and so
    // reuse this slot or move the vector.
    t.alive = false;
    t.handle = {};
    t.owner = nullptr;
    // Makes old handles stale: after slot 2 goes from generation 5 to 6, the handle {2, 5} no
    // longer matches.
    ++t.generation;
    if (owner->liveTasks_ > 0) --owner->liveTasks_;
    --runningTasks_;
    freeTaskSlots_.push_back(slot);
    h.destroy();  // may run destructors of the coroutine's locals
}

void World::ResumeTask(uint32_t slot) {
    Task::Handle h = taskSlots_[slot].handle;
    taskSlots_[slot].executing = true;
    // The finished wait is cleared so the next suspension does not inherit it.
    h.promise().wait = {};
    h.resume();
    TaskSlot& t = taskSlots_[slot];  // again: a task started by this one may have moved the slots
    t.executing = false;
    if (h.done() || t.stopRequested) FinishTask(slot);
}

bool World::TaskMayResume(const TaskWait& w) const {
    switch (w.kind) {
        case TaskWait::Kind::None:
            return true;
        case TaskWait::Kind::Frame:
            return static_cast<double>(time_.frameCount) >= w.until;
        case TaskWait::Kind::Seconds:
            // The frame test keeps a wait from ending in the frame it began, even one of 0
            // seconds. The epsilon lets a sum such as 0.9999999 satisfy a deadline of 1.
            return static_cast<double>(time_.frameCount) > w.startFrame &&
                   time_.time + kTimeEpsilon >= w.until;
        case TaskWait::Kind::SecondsRealtime:
            return static_cast<double>(time_.frameCount) > w.startFrame &&
                   time_.unscaledTime + kTimeEpsilon >= w.until;
        case TaskWait::Kind::Until:
        case TaskWait::Kind::While:
            return w.test(w.predicate);
        case TaskWait::Kind::TaskEnd:
            // A stale handle also counts as ended, so waiting on a finished task cannot hang.
            return !IsTaskRunning(w.other);
    }
    return true;
}

void World::ResumeTasks() {
    // Tasks started during the loop have already run their first part in StartTask, so they are
    // left for the next frame.
    const size_t n = taskOrder_.size();
    for (size_t i = 0; i < n; ++i) {
        auto [slot, gen] = taskOrder_[i];
        TaskSlot& t = taskSlots_[slot];
        // An entry whose slot was reused carries an older generation and is skipped, so the new
        // task is not resumed twice.
        if (!t.alive || t.generation != gen || t.executing) continue;
        // The deadline does not move meanwhile: a Seconds wait that expired during the pause
        // resumes as soon as the object is active again.
        if (!t.owner->owner_->activeInHierarchy_) continue;  // paused with its object
        if (!TaskMayResume(t.handle.promise().wait)) continue;
        ResumeTask(slot);
    }
    // Dead entries go only after the loop, which keeps its indices valid; the start order of the
    // rest is preserved.
    std::erase_if(taskOrder_, [this](const std::pair<uint32_t, uint32_t>& e) {
        const TaskSlot& t = taskSlots_[e.first];
        return !t.alive || t.generation != e.second;
    });
}

bool IsTaskRunning(TaskHandle h) {
    World* w = World::CurrentOrNull();
    return w && w->IsTaskRunning(h);
}

namespace detail {
double CurrentTime() {
    return World::Current().Time().time;
}
double CurrentUnscaledTime() {
    return World::Current().Time().unscaledTime;
}
double CurrentFrame() {
    return static_cast<double>(World::Current().Time().frameCount);
}
}  // namespace detail

}  // namespace engine
