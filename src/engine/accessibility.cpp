/*
 * Holds one process-wide set of accessibility options and a palette of replacement colours, and
 * converts the options to and from stored integers. LoadAccessibility only returns what it read:
 * the options take effect once they are passed to SetAccessibility, and SaveAccessibility is a
 * separate step too.
 */
#include "engine/accessibility.h"

#include "engine/mesh_renderer.h"
#include "engine/settings_store.h"

namespace engine {
namespace {
AccessibilityOptions gAccessibilityOptions;
std::map<std::string, Color> gColorVisionPalette;
}  // namespace

const AccessibilityOptions& Accessibility() {
    return gAccessibilityOptions;
}
void SetAccessibility(const AccessibilityOptions& options) {
    gAccessibilityOptions = options;
}

// The loop stops before the last entry, so the largest size and any unlisted one fall through to
// the first: 125 gives 150, 150 gives 100, 110 gives 100.
int NextTextSize(int percent) {
    for (size_t i = 0; i + 1 < std::size(kTextSizes); ++i)
        if (percent == kTextSizes[i]) return kTextSizes[i + 1];
    return kTextSizes[0];
}

AccessibilityOptions LoadAccessibility(SettingsStore& settings, bool reducedMotionDefault) {
    AccessibilityOptions o;
    o.colorVision = settings.GetInt(kColorVisionKey).value_or(0) == 1;
    const int size = settings.GetInt(kTextSizeKey).value_or(100);
    // Only a listed size is copied; a stored 110 matches none and leaves the struct's 100.
    for (int allowed : kTextSizes)
        if (size == allowed) o.textSizePercent = size;
    const std::optional<int> motion = settings.GetInt(kReducedMotionKey);
    // A stored 0 still overrides the host's default; only a missing value takes it.
    o.reducedMotion = motion ? *motion == 1 : reducedMotionDefault;
    return o;
}

void SaveAccessibility(SettingsStore& settings, const AccessibilityOptions& o) {
    settings.SetInt(kColorVisionKey, o.colorVision ? 1 : 0);
    settings.SetInt(kTextSizeKey, o.textSizePercent);
    settings.SetInt(kReducedMotionKey, o.reducedMotion ? 1 : 0);
}

void SetColorVisionPalette(std::map<std::string, Color> byMaterial) {
    gColorVisionPalette = std::move(byMaterial);
}

Color DisplayColor(const std::string& materialName, Color color) {
    if (!gAccessibilityOptions.colorVision) return color;
    auto it = gColorVisionPalette.find(materialName);
    // A material the palette doesn't name keeps its own colour.
    return it == gColorVisionPalette.end() ? color : it->second;
}

Color DisplayColor(const Material& material) {
    return DisplayColor(material.name, material.color);
}

}  // namespace engine
