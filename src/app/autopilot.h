// A player-side driver for headless runs and the window's demo mode. It plays the way a person
// with a phone does: it looks at the arena (crowd positions and the powers shown above them, the
// pickups, the zone) and only touches the screen: press, drag the floating joystick, release.
// Nothing else of the game is called.
//
// Plan, re-made every few frames: stay well inside the zone, run from crowds that are about as
// strong or stronger, hunt clearly weaker ones, otherwise collect the best nearby pickup.
#pragma once

#include <cstdint>

#include "engine/math.h"

namespace engine {
class World;
}

class Autopilot {
public:
    // In demo mode the autopilot also taps through the start and results screens; headless runs do
    // that by themselves.
    bool tapToStart = false;

    // Call once per frame, before the frame is stepped: feeds this frame's touch events.
    void Drive(engine::World& world);

    // The stick deflection the autopilot is holding (length at most 1).
    engine::Vector2 Direction() const { return direction_; }

private:
    engine::Vector2 Plan(engine::World& world) const;

    engine::Vector2 direction_{};
    uint64_t lastPlanFrame_ = 0;
    bool planned_ = false;
    bool pressed_ = false;
    uint64_t tapFrame_ = 0;
};
