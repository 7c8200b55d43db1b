/*
 * Turns a double into display text, with up to seven significant digits when it has a fraction.
 */
#include "ui/results/results_math.h"

#include <cstdio>

#include "engine/number_format.h"
#include "engine/text_table.h"

namespace results {

std::string PlainNumber(double v) {
    // The bound keeps the cast within long long; infinities and larger whole values use %.7g.
    if (v == std::trunc(v) && std::fabs(v) < 9.0e15) return engine::FormatInteger(static_cast<long long>(v));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", v);
    std::string text = buffer;
    const std::string& decimal = engine::NumberFormatFor(engine::Texts().Code()).decimal;
    if (size_t dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, decimal);
    return text;
}

}  // namespace results
