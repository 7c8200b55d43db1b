// The autopilot on the screens around the match. It looks for the buttons a player would see and
// taps them through the pointer, one tap at a time.
#include <cstdint>

#include "app/autopilot.h"
#include "engine/world.h"

using engine::Vector2;

// Before the match: tap to start.
void Autopilot::DriveBeforeGameplay(engine::World& world) {
    Vector2 at{world.ScreenWidth() * 0.5f, world.ScreenHeight() * 0.5f};
    VisibleButtonCenter(world, "TapToStart", at);
    Tap(world, at);
}

// After the match: go on to the next stage.
void Autopilot::DriveResults(engine::World& world) {
    Vector2 at{world.ScreenWidth() * 0.5f, world.ScreenHeight() * 0.5f};
    Tap(world, at, 30);
}
