// Scene objects: a GameObject has a name, an active flag, a layer, a Transform and components.
// Objects live in a World's slot table and are referred to across objects by weak handles
// (Ref<T>), which read null once the object is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/object_id.h"

namespace engine {

class World;
class GameObject;
class Component;
class Behaviour;

namespace detail {
// Whether behaviour class T has an Update (or LateUpdate) of its own, so the frame loops skip the
// many that have neither. &T::Update names Behaviour's empty one, with its type, unless a class on
// the way overrides it; an override out of reach (protected) fails the requires and counts as one.
template <class T>
constexpr bool HasOwnUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    else
        return true;
}
template <class T>
constexpr bool HasOwnLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
    else
        return true;
}
}  // namespace detail

class Transform {
public:
    GameObject& GetGameObject() const { return *owner_; }

    Transform* Parent() const { return parent_; }
    // Keeps the world position, rotation and scale when worldPositionStays, like a re-parent in an
    // editor; otherwise the local values stay and the world ones change.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return children_; }
    Transform* Root();

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        placed_ = NextChange();
        straight_ = unturned_ && unscaled_ && !HasNegativeZero(p);
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        placed_ = turned_ = NextChange();
        unturned_ = q == Quaternion::Identity();  // -0 too: it turns zeros only
        straight_ = unturned_ && unscaled_ && !HasNegativeZero(localPosition_);
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        placed_ = NextChange();
        unscaled_ = s == Vector3::One();
        straight_ = unturned_ && unscaled_ && !HasNegativeZero(localPosition_);
    }

    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion Rotation() const;
    // By reference: a Quaternion by value reaches an out-of-line call in two halves on the stack,
    // and reading it back whole stalls.
    void SetRotation(const Quaternion& worldRotation);
    Vector3 LossyScale() const;

    // Changes whenever anything that turns this transform in the world changes (its rotation, a
    // parent's, the parent itself): equal stamps mean an unchanged world rotation.
    uint64_t TurnStamp() const { return NewestTurn(); }
    // The same for anything that moves, turns or scales it in the world: equal stamps mean an
    // unchanged world matrix. Never 0.
    uint64_t PlaceStamp() const { return NewestPlacement(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class GameObject;
    friend class World;
    // The world position and rotation are kept until a local value on the way to the root changes:
    // every change takes the next number of one clock, and a kept value is good while nothing on
    // the way to the root changed after it was taken. Writes stay O(1); reads look up the parent
    // chain they would compute along anyway. Same arithmetic as without the cache, done once.
    // Inline, so that reading a position calls nothing and the point stays in registers.
    // A plain counter: the engine runs on one thread (one current world, see World::Current), and
    // an atomic add is a locked instruction that fences every turn and move of a crowd's members.
    static inline uint64_t clock_ = 0;
    static uint64_t NextChange() { return ++clock_; }
    static uint64_t Now() { return clock_; }
    uint64_t NewestPlacement() const;
    uint64_t NewestTurn() const;
    void Moved() { placed_ = turned_ = NextChange(); }
    static bool HasNegativeZero(Vector3 v) {
        return IsNegativeZero(v.x) || IsNegativeZero(v.y) || IsNegativeZero(v.z);
    }
    static bool IsNegativeZero(float f) { return f == 0 && std::signbit(f); }

    // What a member reads every frame comes first, close together (and next to its object's
    // flags): the stamps, the kept position and the local one. Fewer cache lines per member.
    Transform* parent_ = nullptr;
    uint64_t placed_ = NextChange();   // last change of anything that moves the world position
    uint64_t turned_ = placed_;        // last change of the rotation or the parent
    mutable uint64_t positionAt_ = 0;  // when position_ was taken; 0: never
    mutable Vector3 position_{};
    Vector3 localPosition_{};
    // Straight: no rotation, a scale of one and no -0 in the position, so a point passes through
    // it as p + localPosition_ (the full step gives the same bits for any finite point: the
    // identity rotation only adds signed zeros, and +0 or a non-zero position wipes their sign).
    // A crowd's holder and root are straight, so its members' positions cost two additions.
    bool unturned_ = true;
    bool unscaled_ = true;
    bool straight_ = true;
    GameObject* owner_ = nullptr;
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable uint64_t rotationAt_ = 0;
    mutable Quaternion rotation_{};
    std::vector<Transform*> children_;
};

// Inline: a member reads its world position every frame, and a call that returns a Vector3 costs
// a stall on its way back through the stack (the loop itself is a dozen products).
inline uint64_t Transform::NewestPlacement() const {
    uint64_t newest = placed_;
    for (const Transform* t = parent_; t; t = t->parent_) newest = newest < t->placed_ ? t->placed_ : newest;
    return newest;
}

inline uint64_t Transform::NewestTurn() const {
    uint64_t newest = turned_;
    for (const Transform* t = parent_; t; t = t->parent_) newest = newest < t->turned_ ? t->turned_ : newest;
    return newest;
}

// Up the chain in a loop: the same operations in the same order as a call per level.
inline Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_)
        p = t->straight_ ? p + t->localPosition_
                         : t->localRotation_ * Vector3::Scale(p, t->localScale_) + t->localPosition_;
    return p;
}

// From the root down, as the inverses nest: a loop over the chain, the same operations in the same
// order as a call per level, with the point kept in registers.
inline Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    constexpr size_t kDepth = 16;
    const Transform* chain[kDepth];
    size_t n = 0;
    const Transform* above = this;
    for (; above && n < kDepth; above = above->parent_) chain[n++] = above;
    Vector3 p = above ? above->InverseTransformPoint(world) : world;  // a deeper chain: its top first
    while (n > 0) {
        const Transform& t = *chain[--n];
        p = t.localRotation_.Inverse() * (p - t.localPosition_);
        p = {t.localScale_.x != 0 ? p.x / t.localScale_.x : 0,
             t.localScale_.y != 0 ? p.y / t.localScale_.y : 0,
             t.localScale_.z != 0 ? p.z / t.localScale_.z : 0};
    }
    return p;
}

inline Vector3 Transform::Position() const {
    if (positionAt_ < NewestPlacement()) {
        const Vector3 p = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
        position_ = p;
        positionAt_ = Now();
        return p;  // not position_: read back at once, three stores would stall one wider load
    }
    return position_;
}

inline Quaternion Transform::Rotation() const {
    if (rotationAt_ < NewestTurn()) {
        rotation_ = parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
        rotationAt_ = Now();
    }
    return rotation_;
}

class Component {
public:
    virtual ~Component() = default;
    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    World& GetWorld() const;

protected:
    Component() = default;
    // Creation step; runs when the component is added to an active object, when its object is
    // instantiated, or when its object first becomes active.
    virtual void Awake() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    friend class Physics;
    template <class T>
    friend T* ComponentCast(Component* c);
    GameObject* owner_ = nullptr;
    const void* type_ = nullptr;  // key of the exact class AddComponent made
    bool awoken_ = false;
    bool hasUpdate_ = true;  // behaviours only: see detail::HasOwnUpdate
    bool hasLateUpdate_ = true;
    virtual bool IsBehaviour() const { return false; }
};

namespace detail {
template <class T>
inline constexpr char kComponentType = 0;  // only its address is used: one per class
}  // namespace detail

// dynamic_cast for components. Lookups run every frame, so a final class is matched by its type
// key instead: a component of a final class is that exact class.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_final_v<T>)
        return c && c->type_ == &detail::kComponentType<T> ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Scenery is drawn and nothing more: it and its children stay out of the state fingerprint,
    // so dressing an arena differently leaves the recorded matches' fingerprints alone.
    bool IsScenery() const { return scenery_; }
    void SetScenery(bool scenery) { scenery_ = scenery; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    ObjectId Id() const { return id_; }
    World& GetWorld() const { return *world_; }
    // Destroy() was called on this object or one of its parents; it goes at the end of the frame.
    bool IsDestroying() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        ref.Component::type_ = &detail::kComponentType<T>;
        ref.Component::hasUpdate_ = detail::HasOwnUpdate<T>();
        ref.Component::hasLateUpdate_ = detail::HasOwnLateUpdate<T>();
        AttachComponent(std::move(c));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    // This object first, then its children depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children_)
            if (auto* t = child->owner_->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent_) {
            if (!includeInactive && !t->owner_->activeInHierarchy_) continue;
            if (auto* c = t->owner_->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, ObjectId id, std::string name);
    void AttachComponent(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* child : transform_.children_) child->owner_->CollectInChildren(out, includeInactive);
    }
    void RefreshActiveInHierarchy();

    // The frame loops read the flags and the transform's first fields: they come first, one
    // cache line together; the world, the id and the name after them.
    int layer_ = 0;
    bool activeSelf_ = true;
    bool scenery_ = false;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool survivesSceneLoad_ = false;
    Transform transform_;
    World* world_;
    ObjectId id_;
    std::string name_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Inline: the trigger phase asks it of every collider every step.
inline bool GameObject::IsDestroying() const {
    for (const Transform* t = &transform_; t; t = t->parent_)
        if (t->owner_->destroyRequested_) return true;
    return false;
}

inline Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
inline World& Component::GetWorld() const {
    return owner_->GetWorld();
}

namespace detail {
// The current world's generation of each object slot, 0 where no object lives (the world keeps it
// beside its slots), so that a weak handle's check is a compare and no call: every frame makes
// millions of them.
extern const std::vector<uint32_t>* g_liveGenerations;
}  // namespace detail

// Whether the object is alive in the current world; false when there is none.
inline bool IsAlive(ObjectId id) {
    const std::vector<uint32_t>* live = detail::g_liveGenerations;
    return live && id.generation != 0 && id.index < live->size() && (*live)[id.index] == id.generation;
}

// Weak handle to an object or a component: reads null once its object has been destroyed
// (after the end of the frame in which Destroy was called). Never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) id_ = ObjectOf(p).Id();
    }
    Ref(T& p) : Ref(&p) {}
    T* Get() const { return ptr_ && IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    ObjectId Id() const { return id_; }

private:
    static const GameObject& ObjectOf(const T* p) {
        if constexpr (std::is_base_of_v<GameObject, T>)
            return *p;
        else
            return p->GetGameObject();
    }
    T* ptr_ = nullptr;
    ObjectId id_{};
};

}  // namespace engine
