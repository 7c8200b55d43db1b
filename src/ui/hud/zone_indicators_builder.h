// The zone timer, the danger-zone edge warning and the threat arrow, built on the gameplay panel.
#pragma once

#include "engine/world.h"

void BuildZoneIndicators(engine::World& world, engine::Transform& gameplayPanel);
