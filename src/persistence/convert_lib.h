// Text to vector: "(1.5, -2, 3e1)" or "1.5,-2,3e1". "." is the decimal separator whatever the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace PentarcLib {

class ConvertLib {
public:
    // Parts beyond the third are ignored. Text with fewer than three numbers logs one error and
    // gives 0 for each part that is missing or not a number.
    static engine::Vector3 StringToVector3(const std::string& sVector);
};

// libc++ before 17 (the browser build's) has no floating-point from_chars.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#define THRONG_HAS_FLOAT_FROM_CHARS 0
#else
#define THRONG_HAS_FLOAT_FROM_CHARS 1
#endif

// The two readers of an unsigned decimal number (digits, point, exponent; nothing around it):
// from_chars where the library has it, strtof on a terminated copy elsewhere. Both give the same
// floats and refuse the same texts; the tests hold them to that.
std::optional<float> ReadDecimalStrtof(std::string_view digits);
#if THRONG_HAS_FLOAT_FROM_CHARS
std::optional<float> ReadDecimalFromChars(std::string_view digits);
#endif

}  // namespace PentarcLib
