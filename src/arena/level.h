// The level object: the arena's size and the limits the characters stay within. It registers with
// the stage's registry at its creation. The battle zone and the spawn points land with the arena.
#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"

class Level : public engine::Behaviour {
public:
    // Width (x) and depth (z) of the arena, centred on the world origin.
    engine::Vector2 ArenaSize() const { return arenaSize_; }
    void SetArenaSize(engine::Vector2 size);

    // (min x, max x) and (min z, max z) of the playable floor.
    engine::Vector2 LeftRightBorderLimits() const { return leftRightBorderLimits_; }
    engine::Vector2 ForwardBackwardBorderLimits() const { return forwardBackwardBorderLimits_; }

protected:
    void Awake() override;

private:
    engine::Vector2 arenaSize_{};
    engine::Vector2 leftRightBorderLimits_{};
    engine::Vector2 forwardBackwardBorderLimits_{};
};
