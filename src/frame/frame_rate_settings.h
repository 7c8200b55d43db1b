// How fast the window asks to be drawn. The game sets it once at start-up; the window reads it
// every frame it opens (headless runs step as fast as they can and ignore it).
#pragma once

struct FrameRateSettings {
    int vSyncCount = 1;        // 0: no vertical sync
    int targetFrameRate = -1;  // frames per second; -1: the platform's default

    bool operator==(const FrameRateSettings&) const = default;
};

namespace FrameRate {
const FrameRateSettings& Current();
void Apply(const FrameRateSettings& settings);
// Back to the platform defaults (tests that check Apply).
void ResetForTests();
}  // namespace FrameRate
