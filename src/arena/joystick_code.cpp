/*
 * Packs a direction into one small number and back: code 0 is rest, and the others count through
 * all angles of one deflection level before the next level begins.
 */
#include "arena/joystick_code.h"

#include <cmath>
#include <numbers>

#include "engine/trig.h"

namespace joystick_code {

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
}

uint16_t Encode(engine::Vector2 direction) {
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y)) return kRest;
    const float length = direction.Magnitude();
    const int level = static_cast<int>(std::lround(std::fmin(length, 1.0f) * kLevels));
    // Lengths below 1/16 round to level 0 and count as rest.
    if (level <= 0) return kRest;
    int angle = static_cast<int>(std::lround(engine::Atan2(direction.y, direction.x) / kTwoPi * kAngles));
    // Atan2 gives negative angles for the lower half. {0, -1} yields -16, which wraps to 48, and
    // at level 8 the code is 1 + 7 * 64 + 48 = 497.
    angle = ((angle % kAngles) + kAngles) % kAngles;
    return static_cast<uint16_t>(1 + (level - 1) * kAngles + angle);
}

engine::Vector2 Decode(uint16_t code) {
    if (code == kRest || code >= kCount) return {};
    const int level = 1 + (code - 1) / kAngles;
    const int angle = (code - 1) % kAngles;
    const float a = static_cast<float>(angle) * (kTwoPi / kAngles);
    const float length = static_cast<float>(level) / kLevels;
    return {engine::Cos(a) * length, engine::Sin(a) * length};
}

}  // namespace joystick_code
