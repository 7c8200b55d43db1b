// The world: every scene object, the frame loop, time, scenes and templates. The code is split by
// concern: world.cpp (objects and their lifecycle), world_frame.cpp (the frame, time, drivers),
// world_tasks.cpp, world_destroy.cpp (deferred destruction) and world_scenes.cpp.
//
// One frame (Step), in this fixed order:
//   1. time       frame count and deltas advance
//   2. input      pointer / key edges of this frame are visible; UI buttons get their clicks
//   3. first-frame steps   Start of every behaviour that has not started yet (also those created
//                          during this phase)
//   4. triggers   sphere trigger enter / exit
//   5. per-frame steps     Update, in creation order
//   6. tasks      suspended frame tasks resume, in start order
//   7. tweens
//   8. late per-frame steps   LateUpdate
//   9. end of frame   deferred destruction, then a requested scene switch
// Behaviours created during a frame first run Start at step 3 of the next frame.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/task.h"

namespace engine {

class Physics;
class TweenManager;
class Input;
class UiSystem;

struct TimeState {
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame
    float timeScale = 1;
    double time = 0;          // scaled seconds since the world started
    double unscaledTime = 0;  // unscaled seconds since the world started
    uint64_t frameCount = 0;  // frames stepped so far; 1 during the first frame
};

// An object template: a named C++ builder that makes an object tree under the given root.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    const std::string& Name() const { return name_; }
    void Build(GameObject& root) const {
        if (builder_) builder_(root);
    }

private:
    std::string name_;
    Builder builder_;
};
using TemplateRef = std::shared_ptr<const Template>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that game code talks to: the most recently created one that still exists.
    static World& Current();
    static World* CurrentOrNull();

    // Objects.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent; twice is harmless.
    void Destroy(GameObject& object);
    bool IsAlive(ObjectId id) const;
    GameObject* Find(ObjectId id) const;
    GameObject* FindByName(const std::string& name) const;  // first root-down match, for tools and tests
    const std::vector<GameObject*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return liveObjects_; }

    // Scenes: builders registered by name; LoadScene replaces the current scene at the end of the
    // frame, keeping objects marked with DontDestroyOnLoad.
    using SceneBuilder = std::function<void(World&)>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    void LoadScene(const std::string& name);
    void LoadSceneImmediate(const std::string& name);  // start-up only: no frame is running
    const std::string& ActiveSceneName() const { return activeScene_; }
    void DontDestroyOnLoad(GameObject& object);

    // Frames.
    void Step(float deltaSeconds);
    TimeState& Time() { return time_; }
    const TimeState& Time() const { return time_; }
    void SetApplicationPaused(bool paused);
    // The pauses and resumes told since the last step, in order: what a replay records.
    const std::vector<bool>& PendingApplicationPauses() const { return pendingPauses_; }

    // Subsystems.
    Physics& GetPhysics() { return *physics_; }
    TweenManager& Tweens() { return *tweens_; }
    Input& GetInput() { return *input_; }
    UiSystem& Ui() { return *ui_; }
    // Screen size in pixels; the window sets it, headless runs keep the portrait default.
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);
    // Whether a host draws this world. A headless run says no before its first frame, and work whose
    // only result is the picture (fades, particles) then rests; nothing the game reads may depend on it.
    bool IsDrawn() const { return drawn_; }
    void SetDrawn(bool drawn) { drawn_ = drawn; }

    // Tasks (behaviours use StartTask/StopTask; these are the shared machinery).
    TaskHandle StartTask(Behaviour& owner, Task task);
    void StopTask(TaskHandle handle);
    void StopAllTasks(Behaviour& owner);
    bool IsTaskRunning(TaskHandle h) const;
    size_t RunningTaskCount() const { return runningTasks_; }

    // Every behaviour in creation order (read-only view, for tools and the renderer).
    template <class F>
    void ForEachBehaviour(F&& f) const {
        for (Behaviour* b : behaviours_)
            if (!b->owner_->destroyRequested_) f(*b);
    }

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 0;
    };
    struct TaskSlot {
        Task::Handle handle{};
        Behaviour* owner = nullptr;
        uint32_t generation = 1;
        bool alive = false;
        bool executing = false;
        bool stopRequested = false;
    };

    GameObject& NewObject(std::string name, Transform* parent);
    void OnComponentAttached(GameObject& object, Component& c);
    void AwakeComponent(Component& c);
    void ActivateTree(GameObject& object);  // Awake + OnEnable where due, pre-order
    void DeactivateTree(GameObject& object);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void RootChanged(GameObject& object, bool isRoot);
    void RunStarts();
    void ResumeTasks();
    void ResumeTask(uint32_t slot);
    void FinishTask(uint32_t slot);
    bool TaskMayResume(const TaskWait& w) const;
    void EndOfFrame();
    void DestroyPending();
    void DestroyNow(GameObject& object, std::vector<GameObject*>& toFree);
    void FreeObject(GameObject& object);
    void SwitchScene(const std::string& name);

    TimeState time_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> liveGenerations_;  // per slot: its generation while it holds an object, else 0
    std::vector<uint32_t> freeSlots_;
    size_t liveObjects_ = 0;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_;
    // The behaviours that have an Update / a LateUpdate, in creation order too.
    std::vector<Behaviour*> updating_;
    std::vector<Behaviour*> lateUpdating_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<GameObject*> walkStack_;    // the tree walks' stack, kept for its buffer
    std::vector<GameObject*> destroyTree_;  // DestroyNow's tree, likewise
    bool behavioursDirty_ = false;
    int constructing_ = 0;

    // Indexed on every resume; a slot is looked up again after anything that may start a task.
    std::vector<TaskSlot> taskSlots_;
    std::vector<uint32_t> freeTaskSlots_;
    std::vector<std::pair<uint32_t, uint32_t>> taskOrder_;  // (slot, generation) in start order
    size_t runningTasks_ = 0;

    std::unordered_map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool sceneRequested_ = false;

    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    bool drawn_ = true;

    std::unique_ptr<Physics> physics_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Input> input_;
    std::vector<bool> pendingPauses_;
    std::unique_ptr<UiSystem> ui_;

    World* previous_ = nullptr;
};

// Shorthands on the current world, for game code.
GameObject& CreateObject(std::string name, Transform* parent = nullptr);
GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject& object);

namespace Time {
float DeltaTime();
float UnscaledDeltaTime();
float TimeScale();
void SetTimeScale(float scale);
double TimeSinceStart();
uint64_t FrameCount();
}  // namespace Time

namespace Templates {
void Register(TemplateRef t);
TemplateRef Find(const std::string& name);  // null when unknown
void Clear();
}  // namespace Templates

// Fixed-step driver for tests and headless runs: exact and repeatable.
class FixedStepDriver {
public:
    explicit FixedStepDriver(World& world, float step = 1.0f / 60.0f) : world_(world), step_(step) {}
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Step(step_);
    }
    // Steps until `seconds` of unscaled time have passed (rounded up to whole frames).
    void Seconds(double seconds);
    float StepSeconds() const { return step_; }

private:
    World& world_;
    float step_;
};

// Fixed steps on a host's clock: each frame adds the seconds it took and gets the whole steps they
// owe. A stall gets at most maxSteps and the rest of it is dropped, so a slow frame never turns
// into a burst that makes the next frame slower still.
class StepAccumulator {
public:
    explicit StepAccumulator(float step = 1.0f / 60.0f) : step_(step) {}
    // The steps to run now for `elapsedSeconds` of clock (negative or not a number counts as 0).
    int Take(double elapsedSeconds, int maxSteps);
    void Reset() { owed_ = 0; }
    float StepSeconds() const { return step_; }

private:
    float step_;
    double owed_ = 0;
};

class RealTimeDriver {
public:
    explicit RealTimeDriver(World& world, float maxStep = 0.1f);
    void Frame();  // one step with the real elapsed time
    float LastStep() const { return last_; }

private:
    World& world_;
    float maxStep_;
    double previous_;
    float last_ = 0;
};

}  // namespace engine
