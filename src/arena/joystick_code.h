// The stick as the simulation takes it: one of kAngles directions at one of kLevels deflections,
// or at rest. Every host and every replay feeds the crowd the same few values, so a recorded match
// is a short list of small numbers and plays back to the same bits.
#pragma once

#include <cstdint>

#include "engine/math.h"

namespace joystick_code {

inline constexpr int kAngles = 64;
inline constexpr int kLevels = 8;
inline constexpr uint16_t kRest = 0;
inline constexpr uint16_t kCount = 1 + kAngles * kLevels;  // codes are 0 .. kCount - 1

// The nearest code to a direction of length at most 1 (longer ones count as full deflection).
uint16_t Encode(engine::Vector2 direction);
// The direction of a code; at rest for a code out of range.
engine::Vector2 Decode(uint16_t code);

}  // namespace joystick_code
