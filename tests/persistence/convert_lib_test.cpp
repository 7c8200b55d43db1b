/*
 * Checks that the strtof reader of decimals accepts, refuses and rounds exactly as the from_chars
 * reader does. A fixed list covers the edge cases of the syntax and the range, then random floats
 * are printed and read back. The comparison needs a library with floating-point from_chars and is
 * skipped elsewhere, while the last test pins the refusals on every platform.
 */
#include "persistence/convert_lib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <random>

namespace {

using PentarcLib::ReadDecimalStrtof;

std::string Show(const std::optional<float>& v) {
    if (!v) return "refused";
    char text[48];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*v));
    return text;
}

// Two refusals match, a refusal and a value do not. Values are compared by their bits, so 0 and -0
// would differ.
bool SameBits(const std::optional<float>& a, const std::optional<float>& b) {
    if (!a || !b) return !a && !b;
    return std::memcmp(&*a, &*b, sizeof(float)) == 0;
}

// The browser build reads numbers with strtof; it must give the desktop's floats and refusals.
TEST(ConvertLibDecimal, StrtofReaderMatchesFromChars) {
    const char* texts[] = {
        "0",
        "1",
        "1.5",
        ".5",
        "5.",
        "3e1",
        "1E-3",
        "1e+2",
        "0.1",
        "00012.5000",
        "0e5",
        "0.1000000000000000055511151231257827",
        "3.4028235e38",
        "1.17549435e-38",
        "1e-40",  // subnormal: read, not refused
        "1e39",
        "1e-46",  // out of range: refused
        "0x1p3",
        "inf",
        "nan",
        "infinity",
        "1e",
        "e5",
        ".",
        "",
        "1.2.3",
        "1 ",
        " 1",
        "1e5e",
        "1,5",
        "1-2",
        "+1",
        "-1",
    };
#if THRONG_HAS_FLOAT_FROM_CHARS
    for (const char* t : texts) {
        const auto a = ReadDecimalStrtof(t), b = PentarcLib::ReadDecimalFromChars(t);
        EXPECT_TRUE(SameBits(a, b)) << '"' << t << "\": strtof " << Show(a) << ", from_chars " << Show(b);
    }
    // The fixed seed makes a failing number come up again on the next run.
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        uint32_t u = bits(rng) & 0x7fffffffu;  // no sign: the caller strips it
        float f = 0;
        std::memcpy(&f, &u, sizeof f);
        if (!std::isfinite(f) || f == 0) continue;
        char text[48];
        // Odd rounds use the shorter form and even ones always carry an exponent: 1.0 gives "1" or
        // "1.000000000e+00". Both print at least nine significant digits, enough to get the same
        // float back.
        std::snprintf(text, sizeof text, i % 2 ? "%.9g" : "%.9e", static_cast<double>(f));
        const auto a = ReadDecimalStrtof(text);
        ASSERT_TRUE(SameBits(a, PentarcLib::ReadDecimalFromChars(text))) << text;
        // Agreement alone could hide a shared error, so the result must also be the float that was
        // printed.
        ASSERT_TRUE(SameBits(a, f)) << text;
    }
#else
    GTEST_SKIP() << "this library has no floating-point from_chars to compare with";
#endif
}

TEST(ConvertLibDecimal, StrtofReaderRefusesWhatIsNotADecimal) {
    for (const char* t : {"0x10", "inf", "nan", "1e999", "1e-999", "", ".", "1e", "--1", "1 2"})
        EXPECT_FALSE(ReadDecimalStrtof(t).has_value()) << t;
    // 0.25 is exact in binary, so plain equality is enough.
    EXPECT_EQ(ReadDecimalStrtof("2.5e-1"), 0.25f);
    // A refusal turns into 0 and fails the check, as does a subnormal flushed to zero.
    EXPECT_GT(ReadDecimalStrtof("1e-40").value_or(0), 0.0f);
}

}  // namespace
