// How fast the window asks to be drawn: vertical sync and a target frame rate, as the game sets them
// at start-up. The window applies them every frame; headless runs step as fast as they can.
#pragma once

namespace engine {

struct FrameRateSettings {
    int vSyncCount = 1;        // 0: no vertical sync
    int targetFrameRate = -1;  // frames per second; -1: the platform's default (no cap)

    bool operator==(const FrameRateSettings&) const = default;
};

namespace FrameRate {
const FrameRateSettings& Current();
void Apply(const FrameRateSettings& settings);
// Back to the platform defaults (tests that check Apply).
void ResetForTests();
}  // namespace FrameRate

}  // namespace engine
