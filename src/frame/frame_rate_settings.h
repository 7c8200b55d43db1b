// The game's frame-rate settings live in the engine, where the window reads them.
#pragma once

#include "engine/frame_rate.h"

using engine::FrameRateSettings;
namespace FrameRate = engine::FrameRate;
