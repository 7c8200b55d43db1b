// The world itself and its objects: creation, templates, lookup and the Awake / OnEnable / Start
// lifecycle.
#include "engine/world.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace engine {

namespace {
// Head of a chain of worlds linked through previous_: a new world goes in front, and its
// destructor brings back the one before it.
World* g_current = nullptr;
}  // namespace

namespace detail {
// Address of the current world's vector itself, not of its buffer, so it stays valid when the
// table grows. It has to change together with g_current.
const std::vector<uint32_t>* g_liveGenerations = nullptr;
}  // namespace detail

World::World()
    : physics_(std::make_unique<Physics>()),
      tweens_(std::make_unique<TweenManager>()),
      input_(std::make_unique<Input>()),
      ui_(std::make_unique<UiSystem>()) {
    previous_ = g_current;
    g_current = this;
    slots_.push_back({});  // index 0 is never used, so a zero id is always null
    // Grows in step with slots_, so one index serves both.
    liveGenerations_.push_back(0);
    detail::g_liveGenerations = &liveGenerations_;
}

World::~World() {
    // Coroutine frames first (their locals may refer to objects), then the objects, children
    // before parents do not matter since no hooks run here.
    for (size_t i = 0; i < taskSlots_.size(); ++i) {  // by index: a frame's end may start another
        if (taskSlots_[i].alive && taskSlots_[i].handle) taskSlots_[i].handle.destroy();
        taskSlots_[i].alive = false;
    }
    taskOrder_.clear();
    tweens_->KillAll(false);
    behaviours_.clear();
    updating_.clear();
    lateUpdating_.clear();
    pendingStart_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        // Zeroed before the object goes, so the table already reads dead while its destructor
        // runs.
        liveGenerations_[i] = 0;
        slots_[i].object.reset();
    }
    if (g_current == this) {
        g_current = previous_;
        detail::g_liveGenerations = g_current ? &g_current->liveGenerations_ : nullptr;
    }
}

// Needs an existing world; where there may be none, CurrentOrNull returns null instead.
World& World::Current() {
    return *g_current;
}
World* World::CurrentOrNull() {
    return g_current;
}

void World::SetScreenSize(int width, int height) {
    // A size of (-5, 0) becomes 1 by 1, so both sides stay positive.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// ---- objects ----

GameObject& World::NewObject(std::string name, Transform* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
        liveGenerations_.push_back(0);
    }
    Slot& s = slots_[index];
    // A new slot goes from 0 to 1. FreeObject raises it again, so the next object in that slot
    // gets 3, and an id that still holds 1 no longer matches.
    ++s.generation;
    s.object.reset(new GameObject(*this, ObjectId{index, s.generation}, std::move(name)));
    liveGenerations_[index] = s.generation;
    GameObject& obj = *s.object;
    ++liveObjects_;
    roots_.push_back(&obj);
    if (parent) {
        obj.transform_.SetParent(parent, false);
    }
    // Only the flag is worked out here; the hooks wait for OnComponentAttached or ActivateTree.
    obj.activeInHierarchy_ = obj.activeSelf_ && (!parent || parent->owner_->activeInHierarchy_);
    return obj;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent);
}

GameObject& World::Instantiate(const Template& t, Transform* parent) {
    // While this is above zero, OnComponentAttached holds back Awake, so a builder can finish the
    // whole tree before a hook sees it. An Instantiate inside a builder takes the count from 1 to
    // 2 and back to 1, which leaves activation to the outermost call.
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
    // Set after Build, so it wins over a pose the builder gave the root, and before ActivateTree,
    // so Awake and OnEnable already see it.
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
        // Erasing in place keeps the other roots in order, which FindByName follows.
        if (it != roots_.end()) roots_.erase(it);
    }
}

bool World::IsAlive(ObjectId id) const {
    return id.index > 0 && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
           slots_[id.index].object != nullptr;
}

GameObject* World::Find(ObjectId id) const {
    return IsAlive(id) ? slots_[id.index].object.get() : nullptr;
}

GameObject* World::FindByName(const std::string& name) const {
    // Filled in reverse because the stack pops from the back: roots A and B, where A has a child
    // A1, are visited as A, A1, B. Inactive objects are found as well.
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

// ---- lifecycle ----

void World::OnComponentAttached(GameObject& object, Component& c) {
    if (constructing_ > 0 || !object.activeInHierarchy_) return;  // awakes with its tree
    AwakeComponent(c);
}

void World::AwakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set before Awake runs, so a hook that activates this tree again cannot awaken the component
    // twice.
    c.awoken_ = true;
    Behaviour* b = c.IsBehaviour() ? static_cast<Behaviour*>(&c) : nullptr;
    if (b) {
        // The lists are joined before Awake, so a behaviour that adds another one in its Awake
        // stays ahead of it in creation order.
        behaviours_.push_back(b);
        if (b->hasUpdate_) updating_.push_back(b);
        if (b->hasLateUpdate_) lateUpdating_.push_back(b);
        pendingStart_.push_back(b);
    }
    c.Awake();
    // Awake may have disabled the behaviour, deactivated its object or already led to OnEnable, so
    // all three are tested afterwards.
    if (b && b->enabled_ && c.owner_->activeInHierarchy_ && !b->enabledCalled_) {
        b->enabledCalled_ = true;
        b->OnEnable();
    }
}

// Also serves reactivation: a component that is already awake gets no second Awake, only the
// OnEnable it is due.
void World::ActivateTree(GameObject& root) {
    // Pre-order; each object is re-checked because an Awake may change the tree. The walk's stack
    // is shared: a hook that activates or deactivates another tree walks above this walk's base.
    std::vector<GameObject*>& stack = walkStack_;
    const size_t base = stack.size();
    stack.push_back(&root);
    while (stack.size() > base) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Read when the object is popped, not when it was pushed, since a sibling's hook may have
        // deactivated the parent in between.
        bool parentActive = !o->transform_.parent_ || o->transform_.parent_->owner_->activeInHierarchy_;
        if (!o->activeSelf_ || !parentActive) continue;
        o->activeInHierarchy_ = true;
        // By index, with the size read each round, because a hook may add components to this
        // object.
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
        // Looked up only after the object's own hooks, so children they added are walked too.
        auto& ch = o->transform_.children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->owner_);
    }
}

void World::DeactivateTree(GameObject& root) {
    std::vector<GameObject*>& stack = walkStack_;  // shared as in ActivateTree
    const size_t base = stack.size();
    stack.push_back(&root);
    while (stack.size() > base) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        // Cleared before the hooks, so OnDisable already sees its object as inactive.
        o->activeInHierarchy_ = false;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.IsBehaviour()) {
                auto& b = static_cast<Behaviour&>(c);
                // Tests enabledCalled_ and not enabled_, so OnDisable comes only after a matching
                // OnEnable.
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

// Looks at neither enabled_ nor the object's activity, so the caller has to. A repeated call does
// nothing until the flag is cleared.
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
        // DestroyPending blanks entries in place instead of removing them.
        if (!b) continue;
        if (!b->enabled_ || !b->owner_->activeInHierarchy_) continue;  // waits until it is
        // Blanked, not erased, so the index stays right, and done before Start, which may add
        // entries and move the buffer.
        pendingStart_[i] = nullptr;
        b->started_ = true;
        b->Start();
    }
    // Behaviours that were disabled or inactive stay in the list, in order, and are tried again at
    // the next call.
    std::erase(pendingStart_, nullptr);
}

// ---- shorthands ----

GameObject& CreateObject(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}
GameObject& Instantiate(const Template& t, Transform* parent) {
    return World::Current().Instantiate(t, parent);
}
GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    return World::Current().Instantiate(t, position, rotation, parent);
}
void Destroy(GameObject& object) {
    World::Current().Destroy(object);
}

// ---- templates ----

namespace Templates {
namespace {
std::unordered_map<std::string, TemplateRef>& Registry() {
    // Built on first use, so templates can be registered even during static initialisation.
    static std::unordered_map<std::string, TemplateRef> r;
    return r;
}
}  // namespace
void Register(TemplateRef t) {
    // A null template is ignored, and a later one with the same name replaces the earlier. The key
    // is read before the assignment empties t, as std::move alone moves nothing.
    if (t) Registry()[t->Name()] = std::move(t);
}
// The caller shares ownership, so a template it holds survives Clear or a replacement.
TemplateRef Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}
void Clear() {
    Registry().clear();
}
}  // namespace Templates

}  // namespace engine
