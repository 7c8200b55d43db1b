/*
 * Carries out re-parenting, world-space setters and active-state changes. The world setters
 * convert into the parent's space and go through the local setters, whose change stamps make kept
 * world values stale. Whether an object is active in the hierarchy follows from its own flag and
 * its parent's state, and the World is called only when the result flips.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

// ---- Transform ----

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before the link changes; afterwards these would be computed through the new parent.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    }
    bool wasRoot = parent_ == nullptr;
    parent_ = parent;
    // Without a new stamp, a parent that last changed long ago would leave the old kept position
    // looking current.
    Moved();
    if (parent_) parent_->children_.push_back(this);
    if (wasRoot != (parent_ == nullptr)) owner_->world_->RootChanged(*owner_, parent_ == nullptr);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's scale
        // is 0 takes the world value undivided.
        Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
        SetLocalScale(
            {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    // Last, so activation starts from the final placement.
    owner_->RefreshActiveInHierarchy();
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q);
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

// ---- GameObject ----

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {
    transform_.owner_ = this;
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's stored result, so a parent's flag must be settled before its children's.
    bool parentActive = !transform_.parent_ || transform_.parent_->owner_->activeInHierarchy_;
    bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    if (now) {
        world_->ActivateTree(*this);
    } else {
        world_->DeactivateTree(*this);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner is set before the World hears of the component, since GetGameObject dereferences
    // it.
    ref.owner_ = this;
    components_.push_back(std::move(c));
    world_->OnComponentAttached(*this, ref);
}

}  // namespace engine
