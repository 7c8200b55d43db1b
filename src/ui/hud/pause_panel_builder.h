// The pause canvas: the pause button of the running match and the pause panel (UPause).
#pragma once

#include "engine/world.h"

class UPause;

void BuildPauseCanvas(engine::World& world, int sortOrder);
// The settings rows (language, text size, colour vision, motion) on the panel's card. Built when
// the panel first opens, so a match that is never paused holds no objects for them.
void BuildPauseSettingsRows(engine::World& world, engine::GameObject& card, UPause& pause);
