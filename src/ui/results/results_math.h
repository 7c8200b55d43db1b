// Small integer helpers of the results screens: rewards and count-ups stop at the int range.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/text_table.h"

namespace results {

inline int ClampToInt(int64_t v) {
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

inline int SaturatingAdd(int a, int b) {
    return ClampToInt(static_cast<int64_t>(a) + b);
}

// start + (target - start) x min(t, 1), truncated toward zero.
inline int CountUp(int start, int target, float t) {
    const double f = t < 1 ? static_cast<double>(t) : 1.0;
    return ClampToInt(static_cast<int64_t>(std::trunc(start + (static_cast<double>(target) - start) * f)));
}

// A float truncated toward zero, kept inside the int range (NaN counts as 0).
inline int TruncToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(std::trunc(v));
}

// 10 x |E - 9|: the reward of a match with E bots left.
inline int AddedRating(int enemiesLeft) {
    const int64_t d = static_cast<int64_t>(enemiesLeft) - 9;
    return ClampToInt(10 * (d < 0 ? -d : d));
}

// The place as an ordinal: the first three have texts of their own, every other place shares one
// (so English reads 11th, 12th, 13th and 21th).
inline std::string PlaceText(int place) {
    const char* key = place == 1   ? "results.place_1st"
                      : place == 2 ? "results.place_2nd"
                      : place == 3 ? "results.place_3rd"
                                   : "results.place_nth";
    return engine::Tr(key, {{"place", std::to_string(place)}});
}

// A number as plain text in the shown language: whole values without a decimal sign.
std::string PlainNumber(double v);

}  // namespace results
