// The gameplay widgets of the match HUD: the live leaderboard (top left), the kill counter with its
// pop-up and sliding announcer (top right) and the money and rating counters under it.
#pragma once

namespace engine {
class World;
class Transform;
}  // namespace engine

// Instantiates the widgets as one template under `gameplayPanel` (a UI rect), so each behaviour
// wakes up with all its fields already set.
void BuildGameplayHudWidgets(engine::World& world, engine::Transform& gameplayPanel);
