// Physics: sphere trigger colliders on layers, trigger enter / exit and sphere overlap queries.
//
// Every enabled collider on an active object takes part. Two colliders touch when the distance of
// their centres is below the sum of their world radii and their layers collide. Once per frame
// (the trigger phase) the touching pairs are compared with the previous frame's: new pairs report
// enter, lost pairs report exit, to the behaviours of both objects. Pairs are ordered by the
// colliders' registration order (lower first), and within a pair the lower collider's object
// hears first, so runs are repeatable. All exits of a step go out before its enters.
//
// A collider that is disabled, deactivated or destroyed leaves its pairs silently: no exit is
// reported to either side (game code that needs to know checks liveness itself). When it comes
// back, touching pairs report enter again. Destroyed means Destroy() was called on its object or a
// parent: from then on it takes part in nothing, not even queries, though it is freed only at the
// end of the frame.
//
// Details the game relies on:
//  - Registration order is taken each time a collider is enabled, so one that comes back sorts
//    after those that stayed.
//  - Two colliders on the same object never touch each other.
//  - Callbacks go to every enabled behaviour of the object (the collider included), in component
//    order. They may destroy objects, disable colliders or create new ones: a pair whose collider
//    is disabled or destroyed during the dispatch gets no further callbacks in that step; a new
//    collider is seen from the next step.
//  - Layers are 0..31; an object on another layer touches nothing and is never found.
//  - A collider whose centre or radius is not finite takes part in nothing.
//  - OverlapSphere tests the transforms as they are at the call, by a scan in registration order
//    (exact, O(colliders)); the grid serves the trigger phase.
//
// Broad phase: a uniform grid over the x/z extent of the colliders, rebuilt every step, reusing its
// buffers. The cell size grows when the colliders are spread so wide that the cell count would pass
// 4 x colliders; a pair is tested only in the cell holding the maximum of the two boxes' minimum
// corners, so each pair is found once. Pairs come out sorted without a global sort: colliders are
// visited in registration order and each one's (few) partners are sorted. When the layers that meet
// hold few bodies (a handful of crowds among pickups that never touch each other), testing the
// bodies of those layers against each other, layer by layer, is cheaper than the grid, and finds the
// same pairs (sorted afterwards, as they are few).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr uint32_t LayerBit(int layer) {
    return 1u << layer;
}

class Collider final : public Behaviour {
public:
    float Radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        sphereAt_ = 0;
    }
    Vector3 Center() const { return center_; }  // local offset
    void SetCenter(Vector3 c) {
        center_ = c;
        sphereAt_ = 0;
    }
    Vector3 WorldCenter() const;
    float WorldRadius() const;  // radius times the largest axis of the lossy scale
    uint32_t RegistrationOrder() const { return order_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    // Most colliders stand still between frames: their world sphere is kept until the transform's
    // place stamp moves on (a change of it or of a parent), and read back bit for bit.
    void RefreshSphere() const {
        if (const uint64_t stamp = GetTransform().PlaceStamp(); stamp != sphereAt_) TakeSphere(stamp);
    }
    void TakeSphere(uint64_t stamp) const;
    mutable uint64_t sphereAt_ = 0;  // place stamp the sphere was taken at; 0: never
    mutable Vector3 worldCentre_{};
    mutable float worldRadius_ = 0;
    mutable bool sphereUsable_ = false;  // centre and radius finite, radius not negative
    float radius_ = 0.5f;
    Vector3 center_{};
    uint32_t order_ = 0;
    int index_ = -1;          // in the physics list while registered
    uint32_t pairCount_ = 0;  // touching pairs it is in, so leaving is cheap when it has none
};
using SphereCollider = Collider;

class Physics {
public:
    Physics();
    ~Physics();
    void Step();  // the trigger phase of the frame

    // Colliders whose sphere overlaps the query sphere, on the mask's layers, in registration order,
    // at most maxResults of them; returns the count written.
    int OverlapSphere(Vector3 center, float radius, Collider** results, int maxResults,
                      uint32_t layerMask = kAllLayers) const;

    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    size_t ColliderCount() const { return liveColliders_; }
    size_t TouchingPairCount() const { return pairs_.size(); }
    void SetCellSize(float size) { cellSize_ = size; }

private:
    friend class Collider;
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Compact();
    void Renumber();
    void ComparePairs();
    void Dispatch();
    void Notify(size_t event, bool enter);
    void NotifyObject(size_t event, bool enter, bool firstSide);

    struct Pair {
        uint32_t a, b;  // registration orders, a < b
        Collider* ca;
        Collider* cb;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };

    std::vector<Collider*> colliders_;  // registration order; null where one left (compacted each step)
    size_t liveColliders_ = 0;
    bool holes_ = false;
    bool dispatching_ = false;
    std::vector<Pair> pairs_;
    std::vector<Pair> scratch_;
    uint32_t nextOrder_ = 1;
    uint32_t collisionMatrix_[32];
    float cellSize_ = 4.0f;
    struct Grid;
    std::unique_ptr<Grid> grid_;
};

}  // namespace engine
