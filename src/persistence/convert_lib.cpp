#include "persistence/convert_lib.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace PentarcLib {
namespace {

// Nothing but digits or a point may start a number here (from_chars would also read inf and nan).
bool StartsLikeDecimal(std::string_view s) {
    return !s.empty() && ((s.front() >= '0' && s.front() <= '9') || s.front() == '.');
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A decimal number with optional surrounding white space, sign and exponent; from_chars ignores the
// locale, which is the point.
std::optional<float> ParseNumber(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The readers take no sign of their own.
#if THRONG_HAS_FLOAT_FROM_CHARS
    std::optional<float> value = ReadDecimalFromChars(s);
#else
    std::optional<float> value = ReadDecimalStrtof(s);
#endif
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

}  // namespace

// strtof also reads hex, inf and nan, so only digits, point and exponent may appear. It reports
// subnormals as ERANGE too, which from_chars accepts: only a zero or infinite result fails.
std::optional<float> ReadDecimalStrtof(std::string_view digits) {
    if (!StartsLikeDecimal(digits)) return std::nullopt;
    for (char c : digits)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return std::nullopt;
    const std::string copy(digits);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    if (errno == ERANGE && (value == 0 || std::isinf(value))) return std::nullopt;
    return value;
}

#if THRONG_HAS_FLOAT_FROM_CHARS
std::optional<float> ReadDecimalFromChars(std::string_view digits) {
    if (!StartsLikeDecimal(digits)) return std::nullopt;
    float value = 0;
    auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}
#endif

engine::Vector3 ConvertLib::StringToVector3(const std::string& sVector) {
    std::string_view text = sVector;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);

    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        parts.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }

    float xyz[3] = {0, 0, 0};
    bool ok = parts.size() >= 3;
    for (size_t i = 0; i < 3 && i < parts.size(); ++i) {
        if (auto v = ParseNumber(parts[i])) {
            xyz[i] = *v;
        } else {
            ok = false;
        }
    }
    if (!ok) engine::Log::Error("cannot read a vector from \"" + sVector + "\": expected three numbers");
    return {xyz[0], xyz[1], xyz[2]};
}

}  // namespace PentarcLib
