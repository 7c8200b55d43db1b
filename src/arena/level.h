// The level object: the arena's size and the rectangle the player stays within. It registers with
// the stage's registry at its creation, so every character created after it finds it.
#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"

class Level : public engine::Behaviour {
public:
    // Width (x) and depth (z) of the arena, centred on the world origin; sets the border limits.
    engine::Vector2 ArenaSize() const { return arenaSize_; }
    void SetArenaSize(engine::Vector2 size);

    // (min x, max x) and (min z, max z) of the playable floor.
    engine::Vector2 LeftRightBorderLimits() const { return leftRightBorderLimits_; }
    engine::Vector2 ForwardBackwardBorderLimits() const { return forwardBackwardBorderLimits_; }
    void SetBorderLimits(engine::Vector2 leftRight, engine::Vector2 forwardBackward);
    // The largest circle around the origin inside the border rectangle (0 when the origin is outside).
    float InscribedRadius() const;

    bool IsLevelEnded() const { return isLevelEnded_; }
    bool IsVictory() const { return isVictory_; }

protected:
    void Awake() override;

private:
    engine::Vector2 arenaSize_{};
    engine::Vector2 leftRightBorderLimits_{};
    engine::Vector2 forwardBackwardBorderLimits_{};
    bool isLevelEnded_ = false;
    bool isVictory_ = false;
};
