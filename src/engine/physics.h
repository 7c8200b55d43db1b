// Physics: sphere trigger colliders on layers, trigger enter / exit and sphere overlap queries.
//
// Every enabled collider on an active object takes part. Two colliders touch when the distance of
// their centres is below the sum of their world radii and their layers collide. Once per frame
// (the trigger phase) the touching pairs are compared with the previous frame's: new pairs report
// enter, lost pairs report exit, to the behaviours of both objects. Pairs are ordered by the
// colliders' registration order (lower first), and within a pair the lower collider's object
// hears first, so runs are repeatable.
//
// A collider that is disabled, deactivated or destroyed leaves its pairs silently: no exit is
// reported to either side (game code that needs to know checks liveness itself). When it comes
// back, touching pairs report enter again.
//
// Broad phase: a uniform grid rebuilt every step, reusing its buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr uint32_t LayerBit(int layer) { return 1u << layer; }

class Collider : public Behaviour {
public:
    float Radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }
    Vector3 Center() const { return center_; }  // local offset
    void SetCenter(Vector3 c) { center_ = c; }
    Vector3 WorldCenter() const;
    float WorldRadius() const;  // radius times the largest axis of the lossy scale
    uint32_t RegistrationOrder() const { return order_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    float radius_ = 0.5f;
    Vector3 center_{};
    uint32_t order_ = 0;
    int index_ = -1;  // in the physics list while registered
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
    size_t ColliderCount() const { return colliders_.size(); }
    size_t TouchingPairCount() const { return pairs_.size(); }
    void SetCellSize(float size) { cellSize_ = size; }

private:
    friend class Collider;
    void Register(Collider& c);
    void Unregister(Collider& c);
    void RebuildGrid() const;

    struct Pair {
        uint32_t a, b;  // registration orders, a < b
        Collider* ca;
        Collider* cb;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };

    std::vector<Collider*> colliders_;
    std::vector<Pair> pairs_;
    std::vector<Pair> scratch_;
    uint32_t nextOrder_ = 1;
    uint32_t collisionMatrix_[32];
    float cellSize_ = 4.0f;
    struct Grid;
    std::unique_ptr<Grid> grid_;
};

}  // namespace engine
