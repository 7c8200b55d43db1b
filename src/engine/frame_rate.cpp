/*
 * Keeps one process-wide settings value; Apply replaces it whole, and references from Current see
 * the change.
 */
#include "engine/frame_rate.h"

namespace engine {
namespace {
FrameRateSettings g_current;
}

namespace FrameRate {
const FrameRateSettings& Current() { return g_current; }
void Apply(const FrameRateSettings& settings) { g_current = settings; }
void ResetForTests() { g_current = FrameRateSettings{}; }
}  // namespace FrameRate

}  // namespace engine
