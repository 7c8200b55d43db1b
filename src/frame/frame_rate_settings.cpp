/*
 * Holds one shared set of frame-rate settings, replaced whole; references from Current see later
 * changes.
 */
#include "frame/frame_rate_settings.h"

namespace {
FrameRateSettings g_current;
}

namespace FrameRate {
const FrameRateSettings& Current() {
    return g_current;
}
void Apply(const FrameRateSettings& settings) {
    g_current = settings;
}
void ResetForTests() {
    g_current = FrameRateSettings{};
}
}  // namespace FrameRate
