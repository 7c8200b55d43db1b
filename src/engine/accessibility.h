// The player's accessibility settings, stored in the settings store and read where they act: the
// colour-vision mode (crowd colours chosen to stay apart under protanopia, deuteranopia and
// tritanopia), the text size, and reduced motion (no pulsing or flashing, shorter UI motion).
// Loaded once the storage is open; the pause panel changes and stores them.
#pragma once

#include <map>
#include <string>

#include "engine/math.h"

namespace engine {

class SettingsStore;
struct Material;

struct AccessibilityOptions {
    bool colorVision = false;
    int textSizePercent = 100;  // 100, 125 or 150
    bool reducedMotion = false;
};

constexpr const char* kColorVisionKey = "ColorVisionMode";  // int 1 / 0
constexpr const char* kTextSizeKey = "TextSizePercent";     // int 100, 125, 150
constexpr const char* kReducedMotionKey = "ReducedMotion";  // int 1 / 0, missing: the host's default
constexpr int kTextSizes[] = {100, 125, 150};

const AccessibilityOptions& Accessibility();
void SetAccessibility(const AccessibilityOptions& options);
// Reads the stored settings (anything unknown reads as the default); reducedMotionDefault stands
// when none is stored (the browser's prefers-reduced-motion).
AccessibilityOptions LoadAccessibility(SettingsStore& settings, bool reducedMotionDefault);
void SaveAccessibility(SettingsStore& settings, const AccessibilityOptions& options);
// The next text size after `percent`, wrapping around.
int NextTextSize(int percent);
inline float TextScale() {
    return static_cast<float>(Accessibility().textSizePercent) / 100.0f;
}
// The share of UI motion's usual length it runs for.
inline float MotionScale() {
    return Accessibility().reducedMotion ? 0.5f : 1.0f;
}

// Colours that stay apart for every kind of colour vision, by the material name they replace.
void SetColorVisionPalette(std::map<std::string, Color> byMaterial);
// The colour a material is drawn in: its own, or in the colour-vision mode the palette's.
Color DisplayColor(const Material& material);
Color DisplayColor(const std::string& materialName, Color color);

}  // namespace engine
