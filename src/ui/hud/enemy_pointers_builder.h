// The off-screen bot pointers of the match HUD: a layer filling the given HUD panel, with the
// controller that gives each bot its pointer.
#pragma once

namespace engine {
class World;
class Transform;
}  // namespace engine

void BuildEnemyPointers(engine::World& world, engine::Transform& hudPanel);
