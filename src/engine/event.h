// Event<Args...>: an ordered list of listeners, invoked in registration order.
//
// Invoke works on a snapshot: listeners added while it runs are not called by that raise, listeners
// removed while it runs are not called any more. Raising again from inside a listener is allowed.
// A listener bound to an owner (an object or a component) is dropped once the owner is destroyed;
// bind every listener that captures a behaviour, so it can never run on a dead object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/game_object.h"

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId AddListener(Fn fn) { return Add(std::move(fn), ObjectId{}, false); }
    ListenerId AddListener(const GameObject& owner, Fn fn) { return Add(std::move(fn), owner.Id(), true); }
    ListenerId AddListener(const Component& owner, Fn fn) {
        return Add(std::move(fn), owner.GetGameObject().Id(), true);
    }

    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_) {
            if (l->id == id && !l->removed) {
                l->removed = true;
                dirty_ = true;
                break;
            }
        }
        Compact();
    }
    // Live listeners (bound ones whose owner is gone do not count).
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_)
            if (!l->removed && (!l->bound || IsAlive(l->owner))) ++n;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            Listener* l = listeners_[i].get();
            if (l->removed) continue;
            if (l->bound && !IsAlive(l->owner)) {
                l->removed = true;
                dirty_ = true;
                continue;
            }
            l->fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Listener {
        ListenerId id;
        Fn fn;
        ObjectId owner;
        bool bound;
        bool removed = false;
    };

    ListenerId Add(Fn fn, ObjectId owner, bool bound) {
        ListenerId id = nextId_++;
        listeners_.push_back(std::unique_ptr<Listener>(new Listener{id, std::move(fn), owner, bound}));
        return id;
    }
    void Compact() {
        if (depth_ > 0 || !dirty_) return;
        std::erase_if(listeners_, [](const std::unique_ptr<Listener>& l) { return l->removed; });
        dirty_ = false;
    }

    // Listeners are boxed so that a listener being run stays put while others are added.
    std::vector<std::unique_ptr<Listener>> listeners_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
