/*
 * Checks that joystick codes and directions convert into each other: each code below kCount
 * survives decoding and encoding again, and a vector that matches no code is rounded to the
 * nearest, shortened to length 1 or, when it holds a NaN, turned into rest.
 */
#include "arena/joystick_code.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(JoystickCode, EveryCodeDecodesToADirectionThatEncodesBack) {
    for (uint16_t code = 0; code < joystick_code::kCount; ++code) {
        const engine::Vector2 d = joystick_code::Decode(code);
        EXPECT_LE(d.Magnitude(), 1.0f + 1e-6f) << code;
        EXPECT_EQ(joystick_code::Encode(d), code) << code;
    }
}

TEST(JoystickCode, RoundsToTheNearestAndRefusesNonsense) {
    struct Case {
        engine::Vector2 in;
        engine::Vector2 out;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{0, 0}, {0, 0}},         {{0.03f, 0}, {0, 0}},    // below half a step: at rest
        {{1, 0}, {1, 0}},         {{5, 0}, {1, 0}},        // full, and longer than full
        {{0, -0.5f}, {0, -0.5f}}, {{-1, 0.01f}, {-1, 0}},  // the nearest of 64 directions
        {{nan, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        const engine::Vector2 d = joystick_code::Decode(joystick_code::Encode(c.in));
        EXPECT_NEAR(d.x, c.out.x, 1e-6f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(d.y, c.out.y, 1e-6f) << c.in.x << "," << c.in.y;
    }
    // kCount is one past the last valid code, and such a value has to read as no movement.
    EXPECT_EQ(joystick_code::Decode(joystick_code::kCount).Magnitude(), 0.0f);
}
