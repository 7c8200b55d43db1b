/*
 * Sets the crowd's entries in the physics collision matrix, which decides which layers can touch.
 */
#include "crowd/layers.h"

#include "engine/physics.h"

void SetUpCrowdLayerCollisions(engine::Physics& physics) {
    physics.SetLayerCollision(kLayerGroupCircle, kLayerGroupCircle, true);
    physics.SetLayerCollision(kLayerGroupCircle, kLayerNeutral, true);
    physics.SetLayerCollision(kLayerNeutral, kLayerNeutral, false);
    // Runs over layers 0 to 31, the member layer included.
    for (int layer = 0; layer < 32; ++layer) physics.SetLayerCollision(kLayerMember, layer, false);
}
