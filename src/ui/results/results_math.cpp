#include "ui/results/results_math.h"

#include <cstdio>

namespace results {

std::string PlainNumber(double v) {
    if (v == std::trunc(v) && std::fabs(v) < 9.0e15) return std::to_string(static_cast<int64_t>(v));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", v);
    return buffer;
}

}  // namespace results
