// Physics layers of the crowd and the things it touches. The arena uses the same constants, so
// the collision matrix is set up in one place.
#pragma once

namespace engine {
class Physics;
}

constexpr int kLayerGroupCircle = 8;  // a crowd's trigger circle
constexpr int kLayerNeutral = 9;      // neutral pickups
constexpr int kLayerMember = 10;      // crowd members (carry no colliders today)

// Circles touch circles and neutrals; neutrals do not touch each other; members touch nothing.
void SetUpCrowdLayerCollisions(engine::Physics& physics);
