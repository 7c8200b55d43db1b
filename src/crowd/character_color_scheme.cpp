#include "crowd/character_color_scheme.h"

#include <string>

#include "engine/log.h"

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
