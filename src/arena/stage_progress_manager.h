// The match registry of one stage. For now it holds the level, the joystick direction and the safe
// zone radius; the rest of the class (player, bots, kills, names, colours) lands with the arena.
#pragma once

#include <cfloat>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

class Level;

class StageProgressManager : public engine::Behaviour {
public:
    ::Level* Level() const { return level_.Get(); }
    // The level registers itself at its creation.
    void SetLevel(::Level* level);

    // The on-screen joystick's direction, reported every frame.
    engine::Vector2 JoystickDirection() const { return joystickDirection_; }
    engine::Vector3 JoystickDirectionXZ() const { return {joystickDirection_.x, 0, joystickDirection_.y}; }
    void SetJoystickDirection(engine::Vector2 direction) { joystickDirection_ = direction; }

    // Radius of the safe zone around the world origin; unlimited until a battle zone says otherwise.
    float SafeZoneRadius() const { return safeZoneRadius_; }
    void UpdateSafeZoneRadius(float radius) { safeZoneRadius_ = radius; }

private:
    engine::Ref<::Level> level_;
    engine::Vector2 joystickDirection_{};
    float safeZoneRadius_ = FLT_MAX;
};
