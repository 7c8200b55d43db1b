// Placeholder until the real broad phase lands.
#include "engine/physics.h"

#include "engine/world.h"

namespace engine {
struct Physics::Grid {};
Physics::Physics() {
    for (auto& m : collisionMatrix_) m = kAllLayers;
}
Physics::~Physics() = default;
void Physics::Step() {}
int Physics::OverlapSphere(Vector3, float, Collider**, int, uint32_t) const { return 0; }
void Physics::SetLayerCollision(int, int, bool) {}
bool Physics::LayersCollide(int, int) const { return true; }
void Physics::Register(Collider&) {}
void Physics::Unregister(Collider&) {}
void Physics::RebuildGrid() const {}
Vector3 Collider::WorldCenter() const { return GetTransform().TransformPoint(center_); }
float Collider::WorldRadius() const { return radius_; }
void Collider::OnEnable() {}
void Collider::OnDisable() {}
}  // namespace engine
