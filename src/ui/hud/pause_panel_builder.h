// The pause canvas: the pause button of the running match and the pause panel (UPause).
#pragma once

#include "engine/world.h"

void BuildPauseCanvas(engine::World& world, int sortOrder);
