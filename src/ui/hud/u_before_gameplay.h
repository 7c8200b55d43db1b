// Marks the before-gameplay panel; it has no behaviour of its own.
#pragma once

#include "engine/behaviour.h"

class UBeforeGameplay : public engine::Behaviour {};
