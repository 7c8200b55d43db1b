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
    // from_chars takes no sign of its own, and nothing but digits or a point may start a number here.
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return std::nullopt;
    float value = 0;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    // libc++ before 17 has no floating-point from_chars. strtof reads the same decimal forms once
    // hex, inf and nan are ruled out (only digits, point and exponent may appear); it reports
    // subnormals as ERANGE too, which from_chars accepts, so only a zero or infinite result fails.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return std::nullopt;
    const std::string copy(s);
    char* end = nullptr;
    errno = 0;
    value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    if (errno == ERANGE && (value == 0 || std::isinf(value))) return std::nullopt;
#else
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
#endif
    return negative ? -value : value;
}

}  // namespace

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
