// Deferred destruction: objects asked to go are unhooked and freed at the end of the frame.
#include <algorithm>
#include <vector>

#include "engine/world.h"

namespace engine {

void World::Destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    pendingDestroy_.push_back(&object);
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
// Pre-order. `stack` is the caller's scratch, returned as it came (the walk stays above its base).
void CollectTree(GameObject& root, std::vector<GameObject*>& out, std::vector<GameObject*>& stack) {
    const size_t base = stack.size();
    stack.push_back(&root);
    while (stack.size() > base) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        auto& ch = o->GetTransform().Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
}
}  // namespace

void World::DestroyNow(GameObject& root, std::vector<GameObject*>& toFree) {
    // The tree goes into a kept buffer, read by index above this call's base: a hook below may
    // use the buffer too (and grow it), and leaves it as it found it.
    std::vector<GameObject*>& tree = destroyTree_;
    const size_t base = tree.size();
    CollectTree(root, tree, walkStack_);
    const size_t end = tree.size();
    for (size_t t = base; t < end; ++t) tree[t]->destroyRequested_ = true;
    for (size_t t = base; t < end; ++t) {
        GameObject* o = tree[t];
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
    for (size_t t = base; t < end; ++t) {
        GameObject* o = tree[t];
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_) c.OnDestroy();
            if (c.IsBehaviour()) StopAllTasks(static_cast<Behaviour&>(c));  // OnDestroy may start some
        }
    }
    tree.resize(base);
    if (root.transform_.parent_) {
        auto& sib = root.transform_.parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), &root.transform_));
        root.transform_.parent_ = nullptr;
        root.transform_.Moved();
    } else {
        auto it = std::find(roots_.begin(), roots_.end(), &root);
        if (it != roots_.end()) roots_.erase(it);
    }
    // Objects made under the tree by its own OnDestroy go with it, without hooks.
    size_t before = toFree.size();
    CollectTree(root, toFree, walkStack_);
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
    liveGenerations_[index] = 0;  // dead already while it is torn down, as its slot reads
    s.object.reset();
    ++s.generation;  // stale ids can never match a reused slot
    freeSlots_.push_back(index);
    --liveObjects_;
}

}  // namespace engine
