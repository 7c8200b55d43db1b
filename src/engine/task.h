// Frame tasks: C++20 coroutines owned by a behaviour.
//
//   Task Blink() { for (;;) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   TaskHandle h = StartTask(Blink());   // the first step runs at once, inside StartTask
//
// Suspended tasks are resumed in the world's task phase (after the per-frame steps), in the order
// in which they were started. Waits:
//   NextFrame()                 the next frame's task phase
//   WaitForSeconds(s)           s seconds of scaled game time (at least one frame)
//   WaitForSecondsRealtime(s)   s seconds of unscaled time (at least one frame)
//   WaitUntil(pred)/WaitWhile(pred)  tested at once, then in every task phase
//   WaitTask(handle)            until that task has ended. A stopped task has ended too: the waiter
//                               resumes, it is never left hanging.
// Stopping a task destroys its coroutine frame (its locals are destroyed); a task that stops itself
// or is stopped while it runs is destroyed as soon as it suspends. Tasks of an object that is
// inactive in the hierarchy are paused; destroying the owner stops them. No allocation happens
// while a task waits: the wait state lives in the coroutine's promise.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/coroutine.h"

namespace engine {

struct TaskHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: no task
    bool IsNull() const { return generation == 0; }
    bool operator==(const TaskHandle&) const = default;
};

// Whether the task is still running (false for a null, finished or stopped handle).
bool IsTaskRunning(TaskHandle h);

struct TaskWait {
    enum class Kind : uint8_t { None, Frame, Seconds, SecondsRealtime, Until, While, TaskEnd };
    Kind kind = Kind::None;
    double until = 0;  // frame number or deadline
    double startFrame = 0;  // second waits never resume in the frame they began
    const void* predicate = nullptr;
    bool (*test)(const void*) = nullptr;
    TaskHandle other{};
};

class Task {
public:
    struct promise_type {
        TaskWait wait;
        Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();  // never started
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Task(Handle h) : h_(h) {}
    Handle h_{};
};

namespace detail {
double CurrentTime();
double CurrentUnscaledTime();
double CurrentFrame();
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = {TaskWait::Kind::Frame, detail::CurrentFrame() + 1};
    }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = {TaskWait::Kind::Seconds, detail::CurrentTime() + seconds, detail::CurrentFrame()};
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = {TaskWait::Kind::SecondsRealtime, detail::CurrentUnscaledTime() + seconds,
                            detail::CurrentFrame()};
    }
    void await_resume() const noexcept {}
};

template <class F, bool WaitWhileTrue>
struct WaitPredicate {
    F pred;
    static bool Test(const void* p) {
        bool v = (*static_cast<const F*>(p))();
        return WaitWhileTrue ? !v : v;  // true: may resume
    }
    bool await_ready() const { return Test(&pred); }
    void await_suspend(Task::Handle h) const noexcept {
        TaskWait& w = h.promise().wait;
        w = {};
        w.kind = TaskWait::Kind::Until;
        w.predicate = &pred;
        w.test = &Test;
    }
    void await_resume() const noexcept {}
};

// Waits until pred() returns true (tested at once, then every frame).
template <class F>
WaitPredicate<F, false> WaitUntil(F pred) {
    return {std::move(pred)};
}
// Waits while pred() returns true (tested at once, then every frame).
template <class F>
WaitPredicate<F, true> WaitWhile(F pred) {
    return {std::move(pred)};
}

// Waits until the task has ended (finished or stopped); no wait at all if it already has.
struct WaitTask {
    TaskHandle task;
    explicit WaitTask(TaskHandle t) : task(t) {}
    bool await_ready() const { return !IsTaskRunning(task); }
    void await_suspend(Task::Handle h) const noexcept {
        TaskWait& w = h.promise().wait;
        w = {};
        w.kind = TaskWait::Kind::TaskEnd;
        w.other = task;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
