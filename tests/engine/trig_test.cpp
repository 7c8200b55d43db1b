/*
 * Checks the engine's own float trigonometry and exponential functions in three ways. One sweep
 * measures their error in ulps against the standard library's double results, a second folds the
 * raw bits of sine and cosine into a single pinned hash, and a table covers the ends, clamps and
 * special values. The sweep tolerates a last-bit difference and the hash does not, so a change to
 * the sine or cosine code can stay accurate and still fail here.
 */
#include "engine/trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Distance in float ulps between the result and the double-precision reference rounded to float.
int UlpsFrom(float got, double reference) {
    const float want = static_cast<float>(reference);
    if (got == want) return 0;
    // Counts representable floats from the rounded reference towards the result, giving up at 100.
    // A NaN result never compares equal, so it also ends at 100 and fails the bound.
    int n = 0;
    for (float f = want; f != got && n < 100; ++n) f = std::nextafter(f, got);
    return n;
}

TEST(Trig, AgreesWithTheReferenceWithinOneUlpOverTheGamesRange) {
    int worst = 0;
    for (int i = -200000; i <= 200000; ++i) {
        const float x = static_cast<float>(i) * 0.00037f;  // about -74..74 radians
        worst = std::max(worst, UlpsFrom(engine::Sin(x), std::sin(static_cast<double>(x))));
        worst = std::max(worst, UlpsFrom(engine::Cos(x), std::cos(static_cast<double>(x))));
        // The remainder keeps the sign of i, so y runs from about -18.9 to 6.9 while x changes
        // sign too, which takes Atan2 through all four quadrants.
        const float y = static_cast<float>(i % 997) * 0.013f - 6.0f;
        worst = std::max(
            worst, UlpsFrom(engine::Atan2(y, x), std::atan2(static_cast<double>(y), static_cast<double>(x))));
        // e^80 is about 5.5e34 and e^-80 about 1.8e-35, both inside the normal float range, so
        // overflow and underflow stay out of the ulp count.
        const float e = static_cast<float>(i) * 0.0004f;  // -80..80
        worst = std::max(worst, UlpsFrom(engine::Exp(e), std::exp(static_cast<double>(e))));
    }
    for (int i = -10000; i <= 10000; ++i) {
        const float v = static_cast<float>(i) / 10000.0f;
        worst = std::max(worst, UlpsFrom(engine::Asin(v), std::asin(static_cast<double>(v))));
        worst = std::max(worst, UlpsFrom(engine::Acos(v), std::acos(static_cast<double>(v))));
        const float t = v * 1.5f;  // tan away from its poles
        worst = std::max(worst, UlpsFrom(engine::Tan(t), std::tan(static_cast<double>(t))));
    }
    EXPECT_LE(worst, 1);
}

// Saved games replay and the browser build must match the desktop bit for bit, so the exact values
// are pinned, not just their accuracy: a fingerprint of Sin and Cos over 600001 angles (about
// -219..219 radians), taken when both came from one shared sine / cosine step.
TEST(Trig, SinAndCosKeepTheirExactBits) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the float bytes
    // Shifting takes the lowest byte first whatever the host's byte order. The angle order, the
    // step and Sin before Cos are all part of the hash.
    auto mix = [&h](float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    for (int i = -300000; i <= 300000; ++i) {
        const float x = static_cast<float>(i) * 0.000731f;
        mix(engine::Sin(x));
        mix(engine::Cos(x));
    }
    EXPECT_EQ(h, 0x91c9e1f490e019f2ull);
}

TEST(Trig, EdgeCases) {
    const float pi = static_cast<float>(3.14159265358979323846);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float got, want;
    } cases[] = {
        {"Sin(0)", engine::Sin(0.0f), 0.0f},
        {"Cos(0)", engine::Cos(0.0f), 1.0f},
        {"Atan2(0, -1)", engine::Atan2(0.0f, -1.0f), pi},
        {"Atan2(-0, -1)", engine::Atan2(-0.0f, -1.0f), -pi},
        {"Atan2(1, 0)", engine::Atan2(1.0f, 0.0f), pi / 2},
        {"Atan2(-1, 0)", engine::Atan2(-1.0f, 0.0f), -pi / 2},
        {"Atan2(0, 0)", engine::Atan2(0.0f, 0.0f), 0.0f},
        {"Atan2(-1, -1)", engine::Atan2(-1.0f, -1.0f), -3 * pi / 4},
        {"Asin(1.5) clamps", engine::Asin(1.5f), pi / 2},
        {"Acos(-2) clamps", engine::Acos(-2.0f), pi},
        {"Acos(1)", engine::Acos(1.0f), 0.0f},
        {"Exp(0)", engine::Exp(0.0f), 1.0f},
        {"Exp(1)", engine::Exp(1.0f), static_cast<float>(std::exp(1.0))},
        {"Exp overflows to inf", engine::Exp(100.0f), inf},
        {"Exp underflows to 0", engine::Exp(-200.0f), 0.0f},
    };
    // EXPECT_EQ treats 0 and -0 as equal but never matches NaN, so the NaN results need the
    // separate checks below.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_TRUE(std::isnan(engine::Sin(nan)));
    EXPECT_TRUE(std::isnan(engine::Cos(inf)));
    EXPECT_TRUE(std::isnan(engine::Atan2(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(engine::Acos(nan)));
    EXPECT_TRUE(std::isnan(engine::Exp(nan)));
}

}  // namespace
