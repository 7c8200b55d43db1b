#include "engine/world.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace engine {

namespace {
World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // fixed steps of 1/60 s add up with rounding errors
}  // namespace

World::World()
    : physics_(std::make_unique<Physics>()),
      tweens_(std::make_unique<TweenManager>()),
      input_(std::make_unique<Input>()),
      ui_(std::make_unique<UiSystem>()) {
    previous_ = g_current;
    g_current = this;
    slots_.push_back({});  // index 0 is never used, so a zero id is always null
}

World::~World() {
    // Coroutine frames first (their locals may refer to objects), then the objects, children
    // before parents do not matter since no hooks run here.
    for (auto& t : taskSlots_) {
        if (t.alive && t.handle) t.handle.destroy();
        t.alive = false;
    }
    taskOrder_.clear();
    tweens_->KillAll(false);
    behaviours_.clear();
    updating_.clear();
    lateUpdating_.clear();
    pendingStart_.clear();
    for (auto& s : slots_) s.object.reset();
    if (g_current == this) g_current = previous_;
}

World& World::Current() { return *g_current; }
World* World::CurrentOrNull() { return g_current; }

// ---- objects ----

GameObject& World::NewObject(std::string name, Transform* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    ++s.generation;
    s.object.reset(new GameObject(*this, ObjectId{index, s.generation}, std::move(name)));
    GameObject& obj = *s.object;
    ++liveObjects_;
    roots_.push_back(&obj);
    if (parent) {
        obj.transform_.SetParent(parent, false);
    }
    obj.activeInHierarchy_ = obj.activeSelf_ && (!parent || parent->owner_->activeInHierarchy_);
    return obj;
}

GameObject& World::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent); }

GameObject& World::Instantiate(const Template& t, Transform* parent) {
    ++constructing_;
    GameObject& root = NewObject(t.Name(), parent);
    t.Build(root);
    --constructing_;
    if (constructing_ == 0 && root.activeInHierarchy_) ActivateTree(root);
    return root;
}

GameObject& World::Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    ++constructing_;
    GameObject& root = NewObject(t.Name(), parent);
    t.Build(root);
    root.transform_.SetPosition(position);
    root.transform_.SetRotation(rotation);
    --constructing_;
    if (constructing_ == 0 && root.activeInHierarchy_) ActivateTree(root);
    return root;
}

void World::RootChanged(GameObject& object, bool isRoot) {
    if (isRoot) {
        roots_.push_back(&object);
    } else {
        auto it = std::find(roots_.begin(), roots_.end(), &object);
        if (it != roots_.end()) roots_.erase(it);
    }
}

void World::Destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    pendingDestroy_.push_back(&object);
}

bool World::IsAlive(ObjectId id) const {
    return id.index > 0 && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
           slots_[id.index].object != nullptr;
}

GameObject* World::Find(ObjectId id) const { return IsAlive(id) ? slots_[id.index].object.get() : nullptr; }

GameObject* World::FindByName(const std::string& name) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->name_ == name) return o;
        auto& ch = o->transform_.children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->owner_);
    }
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject& object) {
    object.transform_.Root()->owner_->survivesSceneLoad_ = true;
}

// ---- lifecycle ----

void World::OnComponentAttached(GameObject& object, Component& c) {
    if (constructing_ > 0 || !object.activeInHierarchy_) return;  // awakes with its tree
    AwakeComponent(c);
}

void World::AwakeComponent(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    Behaviour* b = c.IsBehaviour() ? static_cast<Behaviour*>(&c) : nullptr;
    if (b) {
        behaviours_.push_back(b);
        if (b->hasUpdate_) updating_.push_back(b);
        if (b->hasLateUpdate_) lateUpdating_.push_back(b);
        pendingStart_.push_back(b);
    }
    c.Awake();
    if (b && b->enabled_ && c.owner_->activeInHierarchy_ && !b->enabledCalled_) {
        b->enabledCalled_ = true;
        b->OnEnable();
    }
}

void World::ActivateTree(GameObject& root) {
    // Pre-order; each object is re-checked because an Awake may change the tree.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        bool parentActive = !o->transform_.parent_ || o->transform_.parent_->owner_->activeInHierarchy_;
        if (!o->activeSelf_ || !parentActive) continue;
        o->activeInHierarchy_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.awoken_) {
                AwakeComponent(c);
            } else if (c.IsBehaviour()) {
                auto& b = static_cast<Behaviour&>(c);
                if (b.enabled_ && !b.enabledCalled_ && o->activeInHierarchy_) {
                    b.enabledCalled_ = true;
                    b.OnEnable();
                }
            }
            if (!o->activeInHierarchy_) break;  // deactivated by its own Awake
        }
        if (!o->activeInHierarchy_) continue;
        auto& ch = o->transform_.children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->owner_);
    }
}

void World::DeactivateTree(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = false;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.IsBehaviour()) {
                auto& b = static_cast<Behaviour&>(c);
                if (b.enabledCalled_) {
                    b.enabledCalled_ = false;
                    b.OnDisable();
                }
            }
        }
        auto& ch = o->transform_.children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->owner_);
    }
}

void World::EnableBehaviour(Behaviour& b) {
    if (!b.enabledCalled_) {
        b.enabledCalled_ = true;
        b.OnEnable();
    }
}

void World::DisableBehaviour(Behaviour& b) {
    if (b.enabledCalled_) {
        b.enabledCalled_ = false;
        b.OnDisable();
    }
}

void World::RunStarts() {
    // Behaviours created by a Start also start in this phase.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        if (!b->enabled_ || !b->owner_->activeInHierarchy_) continue;  // waits until it is
        pendingStart_[i] = nullptr;
        b->started_ = true;
        b->Start();
    }
    std::erase(pendingStart_, nullptr);
}

// ---- frame ----

void World::Step(float dt) {
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;

    input_->BeginFrame();
    ui_->ProcessInput(*input_, *this);

    RunStarts();
    physics_->Step();

    const size_t n = updating_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updating_[i];
        if (b->started_ && b->enabled_ && b->owner_->activeInHierarchy_) b->Update();
    }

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
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->enabled_ && b->owner_->activeInHierarchy_) b->OnApplicationPause(paused);
    }
}

void World::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void World::EndOfFrame() {
    DestroyPending();
    if (sceneRequested_) {
        sceneRequested_ = false;
        SwitchScene(pendingScene_);
    }
}

void World::DestroyPending() {
    if (pendingDestroy_.empty()) return;
    std::vector<GameObject*> toFree;
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        for (GameObject* o : batch) {
            // A child whose parent is also going goes with the parent.
            bool parentGoing = o->transform_.parent_ && o->transform_.parent_->owner_->IsDestroying();
            if (!parentGoing) DestroyNow(*o, toFree);
        }
    }
    // Unhook from the frame lists before the memory goes.
    auto going = [](Behaviour* b) { return b->owner_->destroyRequested_; };
    std::erase_if(behaviours_, going);
    std::erase_if(updating_, going);
    std::erase_if(lateUpdating_, going);
    for (auto& p : pendingStart_)
        if (p && p->owner_->destroyRequested_) p = nullptr;
    for (auto it = toFree.rbegin(); it != toFree.rend(); ++it) FreeObject(**it);
}

namespace {
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        auto& ch = o->GetTransform().Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
}
}  // namespace

void World::DestroyNow(GameObject& root, std::vector<GameObject*>& toFree) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* o : tree) o->destroyRequested_ = true;
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.IsBehaviour()) continue;
            auto& b = static_cast<Behaviour&>(c);
            if (b.enabledCalled_) {
                b.enabledCalled_ = false;
                b.OnDisable();
            }
            StopAllTasks(b);
        }
    }
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_) c.OnDestroy();
            if (c.IsBehaviour()) StopAllTasks(static_cast<Behaviour&>(c));  // OnDestroy may start some
        }
    }
    if (root.transform_.parent_) {
        auto& sib = root.transform_.parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), &root.transform_));
        root.transform_.parent_ = nullptr;
    } else {
        auto it = std::find(roots_.begin(), roots_.end(), &root);
        if (it != roots_.end()) roots_.erase(it);
    }
    // Objects made under the tree by its own OnDestroy go with it, without hooks.
    size_t before = toFree.size();
    CollectTree(root, toFree);
    for (size_t i = before; i < toFree.size(); ++i) {
        GameObject* o = toFree[i];
        o->destroyRequested_ = true;
        for (auto& c : o->components_)
            if (c->IsBehaviour()) StopAllTasks(static_cast<Behaviour&>(*c));
    }
}

void World::FreeObject(GameObject& object) {
    uint32_t index = object.id_.index;
    // Objects created inside OnDestroy under a dying parent are freed with it.
    Slot& s = slots_[index];
    s.object.reset();
    ++s.generation;  // stale ids can never match a reused slot
    freeSlots_.push_back(index);
    --liveObjects_;
}

// ---- scenes ----

void World::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool World::HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' is not registered; staying in '" + activeScene_ + "'");
        return;
    }
    pendingScene_ = name;
    sceneRequested_ = true;
}

void World::LoadSceneImmediate(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' is not registered; staying in '" + activeScene_ + "'");
        return;
    }
    SwitchScene(name);
}

void World::SwitchScene(const std::string& name) {
    std::vector<GameObject*> old;
    for (GameObject* r : roots_)
        if (!r->survivesSceneLoad_) old.push_back(r);
    for (GameObject* r : old) Destroy(*r);
    DestroyPending();
    activeScene_ = name;
    scenes_[name](*this);
}

// ---- tasks ----

TaskHandle World::StartTask(Behaviour& owner, Task task) {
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
    TaskHandle handle{slot, t.generation};
    taskOrder_.emplace_back(slot, t.generation);
    ResumeTask(slot);
    return handle;
}

bool World::IsTaskRunning(TaskHandle h) const {
    return !h.IsNull() && h.slot < taskSlots_.size() && taskSlots_[h.slot].alive &&
           taskSlots_[h.slot].generation == h.generation && !taskSlots_[h.slot].stopRequested;
}

void World::StopTask(TaskHandle h) {
    if (!IsTaskRunning(h)) return;
    TaskSlot& t = taskSlots_[h.slot];
    if (t.executing) {
        t.stopRequested = true;  // destroyed when it suspends
        return;
    }
    FinishTask(h.slot);
}

void World::StopAllTasks(Behaviour& owner) {
    if (owner.liveTasks_ == 0) return;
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
    t.alive = false;
    t.handle = {};
    t.owner = nullptr;
    ++t.generation;
    if (owner->liveTasks_ > 0) --owner->liveTasks_;
    --runningTasks_;
    freeTaskSlots_.push_back(slot);
    h.destroy();  // may run destructors of the coroutine's locals
}

void World::ResumeTask(uint32_t slot) {
    Task::Handle h = taskSlots_[slot].handle;
    taskSlots_[slot].executing = true;
    h.promise().wait = {};
    h.resume();
    TaskSlot& t = taskSlots_[slot];  // deque: stays valid across nested starts
    t.executing = false;
    if (h.done() || t.stopRequested) FinishTask(slot);
}

bool World::TaskMayResume(const TaskWait& w) const {
    switch (w.kind) {
        case TaskWait::Kind::None: return true;
        case TaskWait::Kind::Frame: return static_cast<double>(time_.frameCount) >= w.until;
        case TaskWait::Kind::Seconds:
            return static_cast<double>(time_.frameCount) > w.startFrame && time_.time + kTimeEpsilon >= w.until;
        case TaskWait::Kind::SecondsRealtime:
            return static_cast<double>(time_.frameCount) > w.startFrame &&
                   time_.unscaledTime + kTimeEpsilon >= w.until;
        case TaskWait::Kind::Until:
        case TaskWait::Kind::While: return w.test(w.predicate);
        case TaskWait::Kind::TaskEnd: return !IsTaskRunning(w.other);
    }
    return true;
}

void World::ResumeTasks() {
    const size_t n = taskOrder_.size();
    for (size_t i = 0; i < n; ++i) {
        auto [slot, gen] = taskOrder_[i];
        TaskSlot& t = taskSlots_[slot];
        if (!t.alive || t.generation != gen || t.executing) continue;
        if (!t.owner->owner_->activeInHierarchy_) continue;  // paused with its object
        if (!TaskMayResume(t.handle.promise().wait)) continue;
        ResumeTask(slot);
    }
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
double CurrentTime() { return World::Current().Time().time; }
double CurrentUnscaledTime() { return World::Current().Time().unscaledTime; }
double CurrentFrame() { return static_cast<double>(World::Current().Time().frameCount); }
}  // namespace detail

// ---- shorthands ----

GameObject& CreateObject(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}
GameObject& Instantiate(const Template& t, Transform* parent) { return World::Current().Instantiate(t, parent); }
GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    return World::Current().Instantiate(t, position, rotation, parent);
}
void Destroy(GameObject& object) { World::Current().Destroy(object); }

namespace Time {
float DeltaTime() { return World::Current().Time().deltaTime; }
float UnscaledDeltaTime() { return World::Current().Time().unscaledDeltaTime; }
float TimeScale() { return World::Current().Time().timeScale; }
void SetTimeScale(float scale) { World::Current().Time().timeScale = std::max(0.0f, scale); }
double TimeSinceStart() { return World::Current().Time().time; }
uint64_t FrameCount() { return World::Current().Time().frameCount; }
}  // namespace Time

namespace Templates {
namespace {
std::unordered_map<std::string, TemplateRef>& Registry() {
    static std::unordered_map<std::string, TemplateRef> r;
    return r;
}
}  // namespace
void Register(TemplateRef t) {
    if (t) Registry()[t->Name()] = std::move(t);
}
TemplateRef Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}
void Clear() { Registry().clear(); }
}  // namespace Templates

// ---- drivers ----

void FixedStepDriver::Seconds(double seconds) {
    int frames = static_cast<int>(std::ceil(seconds / step_ - 1e-6));
    Frames(frames);
}

namespace {
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RealTimeDriver::RealTimeDriver(World& world, float maxStep) : world_(world), maxStep_(maxStep), previous_(NowSeconds()) {}

void RealTimeDriver::Frame() {
    double now = NowSeconds();
    last_ = static_cast<float>(std::min<double>(now - previous_, maxStep_));
    previous_ = now;
    world_.Step(last_);
}

}  // namespace engine
