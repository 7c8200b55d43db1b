/*
 * Holds the one installed crowd configuration and answers the tuning queries from it, or from
 * built-in defaults while none is installed. Installing also replaces the renderer's colour-vision
 * palette, so the two change together.
 */
#include "crowd/crowd_config.h"

#include <map>
#include <string>

#include "engine/accessibility.h"
#include "engine/log.h"

namespace {
// Created on first call, so it is ready even for a caller that runs during static initialisation.
std::shared_ptr<const CrowdConfig>& Installed() {
    static std::shared_ptr<const CrowdConfig> config;
    return config;
}
const CrowdConfig& Defaults() {
    static const CrowdConfig defaults = [] {
        CrowdConfig c;
        c.groupCircleSettings.powerAndRadiuses = {{0, 2.0f}, {300, 4.0f}};
        return c;
    }();
    return defaults;
}
}  // namespace

void SetCrowdConfig(std::shared_ptr<const CrowdConfig> config) {
    // The renderer draws each scheme's material in its colour-vision colour when that mode is on.
    std::map<std::string, engine::Color> palette;
    // The palette is keyed by material name, so of two schemes sharing a name the later one wins.
    // Without a container it stays empty and clears the previous one.
    if (config && config->characterColorSchemeContainer)
        for (const CharacterColorScheme& s : config->characterColorSchemeContainer->characterColorSchemes)
            palette[s.characterMaterial.name] = s.colorVisionColor;
    engine::SetColorVisionPalette(std::move(palette));
    Installed() = std::move(config);
}

// The reference points into the installed object, which the next SetCrowdConfig may destroy; do
// not keep it across that call.
const CrowdConfig& CurrentCrowdConfig() { return Installed() ? *Installed() : Defaults(); }

const BattleSettings& CrowdBattleSettings() { return CurrentCrowdConfig().battleSettings; }
const IdleCharactersGroupSettings& CrowdIdleCharactersGroupSettings() {
    return CurrentCrowdConfig().idleCharactersGroupSettings;
}
const GroupCircleSettings& CrowdGroupCircleSettings() { return CurrentCrowdConfig().groupCircleSettings; }
const CharacterColorSchemeContainer* CrowdColorSchemes() {
    return CurrentCrowdConfig().characterColorSchemeContainer.get();
}

const engine::Material* CrowdTargetMaterial(ColorSchemeName name) {
    if (const auto* container = CrowdColorSchemes()) return container->GetTargetMaterial(name);
    engine::Log::Error(std::string("Cannot find target material!!! - ") + NameForLog(name));
    return nullptr;
}
