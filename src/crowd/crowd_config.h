// Where the crowd reads its tuning: the game manager (or a test) installs one CrowdConfig; until
// then every accessor gives the records' own defaults, so a crowd never reads a missing config.
#pragma once

#include <memory>

#include "crowd/character_color_scheme.h"
#include "crowd/crowd_settings.h"

struct CrowdConfig {
    BattleSettings battleSettings;
    IdleCharactersGroupSettings idleCharactersGroupSettings;
    GroupCircleSettings groupCircleSettings;
    std::shared_ptr<const CharacterColorSchemeContainer> characterColorSchemeContainer;
};

// Null goes back to the defaults (no colour schemes).
void SetCrowdConfig(std::shared_ptr<const CrowdConfig> config);
const CrowdConfig& CurrentCrowdConfig();

const BattleSettings& CrowdBattleSettings();
const IdleCharactersGroupSettings& CrowdIdleCharactersGroupSettings();
const GroupCircleSettings& CrowdGroupCircleSettings();
// Null when no container was installed.
const CharacterColorSchemeContainer* CrowdColorSchemes();
// GetTargetMaterial of the installed container; logs the missing-material error without one.
const engine::Material* CrowdTargetMaterial(ColorSchemeName name);
