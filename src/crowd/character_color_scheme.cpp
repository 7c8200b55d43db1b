/*
 * Measures how different two colours look and finds a crowd's scheme by name. ColorDistance
 * converts both colours from sRGB to L*a*b* and takes the straight-line distance. The material and
 * colour getters share GetColorScheme and add an error line and a fallback when it finds nothing.
 */
#include "crowd/character_color_scheme.h"

#include <cmath>
#include <string>

#include "engine/log.h"

namespace {
struct Lab {
    float l, a, b;
};

Lab ToLab(engine::Color c) {
    // Undoes the sRGB curve, since the matrix below needs linear light: 0.5 becomes about 0.214.
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // Dividing by the D65 white point brings white to about 1 on each axis, hence l = 100 with a
    // and b near 0.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
}  // namespace

// Alpha plays no part. Black against white gives about 100.
float ColorDistance(engine::Color a, engine::Color b) {
    const Lab p = ToLab(a), q = ToLab(b);
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

// The pointer refers into the vector and goes stale if schemes are added or removed.
const CharacterColorScheme* CharacterColorSchemeContainer::GetColorScheme(ColorSchemeName name) const {
    for (const auto& scheme : characterColorSchemes)
        if (scheme.schemeName == name) return &scheme;
    return nullptr;
}

const engine::Material* CharacterColorSchemeContainer::GetTargetMaterial(ColorSchemeName name) const {
    if (const auto* scheme = GetColorScheme(name)) return &scheme->characterMaterial;
    engine::Log::Error(std::string("Cannot find target material!!! - ") + NameForLog(name));
    return nullptr;
}

engine::Color CharacterColorSchemeContainer::GetTargetColor(ColorSchemeName name) const {
    if (const auto* scheme = GetColorScheme(name)) return scheme->indicatorPointerColor;
    engine::Log::Error(std::string("Cannot find target color!!! - ") + NameForLog(name));
    return engine::Color{1, 1, 1, 1};
}
