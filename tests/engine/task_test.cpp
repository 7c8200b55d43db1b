/*
 * Tests coroutine tasks: a started task runs at once up to its first wait that isn't already over,
 * and later world frames resume it. The tests start lambda coroutines on a Host, move time on with
 * world.Step or FixedStepDriver, then check what the coroutines wrote through their captures.
 * Those lambdas are named locals because a coroutine reaches its captures through the closure
 * object, which must outlive its last resume.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"

using namespace engine;

namespace {

// Adds nothing of its own; the tests need a behaviour to own their tasks.
class Host : public Behaviour {};

// Counts live coroutine frames through a local that lives in each one.
struct Alive {
    // Keeps its own pointer to the counter, so the destructor still works when a frame is freed
    // after its lambda is gone. The counter must outlive the frame.
    explicit Alive(int* c) : count(c) { ++*count; }
    ~Alive() { --*count; }
    int* count;
};

}  // namespace

TEST(Tasks, FirstStepRunsAtOnceThenEachFrameInTheTaskPhase) {
    World world;
    auto& host = world.CreateObject("h").AddComponent<Host>();
    std::vector<uint64_t> frames;
    auto body = [&]() -> Task {
        for (int i = 0; i < 3; ++i) {
            frames.push_back(Time::FrameCount());
            co_await NextFrame();
        }
    };
    TaskHandle h = host.StartTask(body());
    EXPECT_EQ(frames, (std::vector<uint64_t>{0}));
    EXPECT_TRUE(IsTaskRunning(h));
    // Frames 1 and 2 add the second and third entries; frame 3 resumes the body once more so that
    // its loop ends and the handle stops running.
    FixedStepDriver(world).Frames(3);
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 1, 2}));
    EXPECT_FALSE(IsTaskRunning(h));
}

TEST(Tasks, WaitsOnScaledAndUnscaledSeconds) {
    World world;
    auto& host = world.CreateObject("h").AddComponent<Host>();
    FixedStepDriver driver(world);
    std::vector<std::pair<std::string, uint64_t>> hits;
    auto scaled = [&]() -> Task {
        co_await WaitForSeconds(1);
        hits.emplace_back("scaled", Time::FrameCount());
    };
    auto unscaled = [&]() -> Task {
        co_await WaitForSecondsRealtime(1);
        hits.emplace_back("unscaled", Time::FrameCount());
    };
    auto zero = [&]() -> Task {
        co_await WaitForSeconds(0);
        hits.emplace_back("zero", Time::FrameCount());
    };
    // At half speed 120 frames are 2 real seconds but 1 scaled second, so the one-second waits end
    // at frames 60 and 120. A wait of 0 still suspends, until frame 1.
    world.Time().timeScale = 0.5f;
    host.StartTask(scaled());
    host.StartTask(unscaled());
    host.StartTask(zero());
    driver.Frames(120);
    // Exactly at 60 frames of 1/60 s, despite rounding of the sums.
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, uint64_t>>{{"zero", 1}, {"unscaled", 60}, {"scaled", 120}}));
}

TEST(Tasks, ConditionsAreTestedAtOnceThenEveryFrame) {
    World world;
    auto& host = world.CreateObject("h").AddComponent<Host>();
    int counter = 2;
    int passedUntil = 0, passedWhile = 0, passedAtOnce = 0;
    auto until = [&]() -> Task {
        co_await WaitUntil([&] { return counter == 0; });
        ++passedUntil;
    };
    auto whileTask = [&]() -> Task {
        co_await WaitWhile([&] { return counter > 0; });
        ++passedWhile;
    };
    auto atOnce = [&]() -> Task {
        co_await WaitWhile([] { return false; });
        ++passedAtOnce;
    };
    host.StartTask(until());
    host.StartTask(whileTask());
    host.StartTask(atOnce());
    EXPECT_EQ(passedAtOnce, 1);  // no frame is lost on a condition that already holds
    world.Step(0.1f);
    // Changing the counter resumes nothing by itself; the conditions are tested again in the next
    // Step, so the sum is still 0 here.
    counter = 0;
    EXPECT_EQ(passedUntil + passedWhile, 0);
    world.Step(0.1f);
    EXPECT_EQ(passedUntil, 1);
    EXPECT_EQ(passedWhile, 1);
}

TEST(Tasks, WaiterResumesWhenTheAwaitedTaskEndsOrIsStopped) {
    World world;
    auto& host = world.CreateObject("h").AddComponent<Host>();
    std::vector<std::string> log;
    auto inner = [&](int frames) -> Task {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        log.push_back("inner done");
    };
    // The handle is taken by value, so the waiter keeps its own copy when StopTask nulls the
    // caller's.
    auto outer = [&](TaskHandle awaited) -> Task {
        co_await WaitTask(awaited);
        log.push_back("outer resumed");
    };
    TaskHandle a = host.StartTask(inner(2));
    host.StartTask(outer(a));
    // inner(2) suspends at the start and in frame 1, then ends in frame 2; the third frame leaves
    // room for the waiter.
    FixedStepDriver(world).Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"inner done", "outer resumed"}));

    log.clear();
    TaskHandle b = host.StartTask(inner(100));
    host.StartTask(outer(b));
    // A stopped task never logs "inner done", yet its waiter must not hang: one step resumes it.
    host.StopTask(b);
    world.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer resumed"}));

    log.clear();
    TaskHandle finished = host.StartTask(inner(0));
    host.StartTask(outer(finished));  // already ended: no wait at all
    EXPECT_EQ(log, (std::vector<std::string>{"inner done", "outer resumed"}));
}

TEST(Tasks, DueTogetherResumeInStartOrder) {
    World world;
    auto& h1 = world.CreateObject("a").AddComponent<Host>();
    auto& h2 = world.CreateObject("b").AddComponent<Host>();
    std::vector<int> order;
    auto loop = [&](int id) -> Task {
        for (;;) {
            co_await WaitForSeconds(0.4f);
            order.push_back(id);
        }
    };
    // h2 starts first although its object was created second, so 1 before 2 shows that start order
    // decides. 0.4 s is 24 frames, so both come due at frames 24 and 48.
    h2.StartTask(loop(1));
    h1.StartTask(loop(2));
    FixedStepDriver(world).Frames(48);  // 0.8 s: two rounds
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
}

TEST(Tasks, StoppingDestroysFramesAndStaysHarmless) {
    World world;
    auto& host = world.CreateObject("h").AddComponent<Host>();
    int alive = 0;
    auto forever = [&]() -> Task {
        Alive a(&alive);
        for (;;) co_await NextFrame();
    };
    TaskHandle t1 = host.StartTask(forever());
    host.StartTask(forever());
    EXPECT_EQ(alive, 2);
    // Stopping a suspended task destroys its frame right away, with no step needed, and nulls the
    // handle passed in. The second call below therefore gets a null handle.
    host.StopTask(t1);
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(t1.IsNull());
    host.StopTask(t1);  // harmless
    host.StopAllTasks();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(world.RunningTaskCount(), 0u);
}

TEST(Tasks, TaskThatStopsItselfOrItsOwnerWhileRunning) {
    World world;
    auto& host = world.CreateObject("h").AddComponent<Host>();
    int alive = 0, after = 0;
    // Frame 1 resumes it and brings after to 1; the second increment is never reached. Its frame
    // must survive until that step suspends, so alive is checked only after the run.
    auto selfStop = [&]() -> Task {
        Alive a(&alive);
        co_await NextFrame();
        host.StopAllTasks();  // includes this very task
        ++after;              // the current step still runs to its suspension
        co_await NextFrame();
        ++after;
    };
    host.StartTask(selfStop());
    FixedStepDriver(world).Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(alive, 0);
}

TEST(Tasks, DestroyingTheOwnerStopsItsTasksAndInactiveOwnersPause) {
    World world;
    GameObject& o = world.CreateObject("h");
    auto& host = o.AddComponent<Host>();
    int alive = 0, ticks = 0;
    auto ticker = [&]() -> Task {
        Alive a(&alive);
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    };
    host.StartTask(ticker());
    FixedStepDriver driver(world);
    driver.Frames(2);
    EXPECT_EQ(ticks, 2);
    o.SetActive(false);
    driver.Frames(5);
    EXPECT_EQ(ticks, 2);  // paused with its object
    o.SetActive(true);
    // Paused frames are not made up: five inactive frames and one active one add a single tick.
    driver.Frames(1);
    EXPECT_EQ(ticks, 3);
    world.Destroy(o);
    driver.Frames(1);
    EXPECT_EQ(alive, 0);
}

TEST(Tasks, InvokeRunsOnceAfterTheDelayAndCanBeCancelled) {
    World world;
    auto& host = world.CreateObject("h").AddComponent<Host>();
    int calls = 0;
    // 0.2 s is 12 frames of 1/60 s: no call by frame 11, one at frame 12. A failed cancel would
    // show as 101.
    host.Invoke([&] { ++calls; }, 0.2f);
    TaskHandle cancelled = host.Invoke([&] { calls += 100; }, 0.2f);
    host.StopTask(cancelled);
    FixedStepDriver driver(world);
    driver.Frames(11);
    EXPECT_EQ(calls, 0);
    driver.Frames(1);
    EXPECT_EQ(calls, 1);
    driver.Frames(30);
    EXPECT_EQ(calls, 1);
}

TEST(Tasks, WorldTeardownFreesSuspendedFrames) {
    int alive = 0;
    {
        // The inner scope ends the world while the task still waits; alive sits outside it so that
        // the Alive destructor can still write to it.
        World world;
        auto& host = world.CreateObject("h").AddComponent<Host>();
        auto forever = [&]() -> Task {
            Alive a(&alive);
            co_await WaitForSeconds(1000);
        };
        host.StartTask(forever());
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}
