/*
 * Holds the one installed haptics object and forwards pulses to it, cut to the maximum: 5000
 * becomes 1000.
 */
#include "engine/haptics.h"

#include <algorithm>

namespace engine {

namespace {

// Built on first call, so installing works even during static initialization.
std::unique_ptr<Haptics>& Slot() {
    static std::unique_ptr<Haptics> haptics;
    return haptics;
}

}  // namespace

void InstallHaptics(std::unique_ptr<Haptics> haptics) {
    Slot() = std::move(haptics);
}
Haptics* InstalledHaptics() {
    return Slot().get();
}

void Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    if (Haptics* haptics = InstalledHaptics()) haptics->Vibrate(std::min(milliseconds, kMaxVibrationMs));
}

}  // namespace engine
