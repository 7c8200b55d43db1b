// The off-screen bot pointers of the match HUD: a layer filling the given HUD panel, with the
// controller that gives each bot its pointer.
#pragma once

namespace engine {
class World;
class Transform;
}  // namespace engine

// Canvas units kept free of markers (see UEnemyPointerController).
struct EnemyPointersLayout {
    float topInset = 500;
    float bottomInset = 180;
    float sideInset = 16;
};

void BuildEnemyPointers(engine::World& world, engine::Transform& hudPanel,
                        const EnemyPointersLayout& layout = {});
