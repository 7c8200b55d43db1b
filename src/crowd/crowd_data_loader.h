// Loading of the authored colour schemes (the file game_config.json names) and skins
// (data/crowd/skins.json). Start-up only: every fault throws engine::DataError naming file and field.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "crowd/character_color_scheme.h"
#include "crowd/characters_inside_container.h"
#include "engine/assets.h"

constexpr const char* kSkinsFile = "crowd/skins.json";

std::shared_ptr<const CharactersInsideContainersData> LoadSkins(const engine::Assets& assets);

// From an already parsed document: the game config loader reads the colour schemes from the file
// it names; tests feed broken documents.
std::shared_ptr<const CharacterColorSchemeContainer> ReadCharacterColorSchemes(const engine::JsonReader& root);
// With `assets`, every model a template names is read and checked too (its clips included).
std::shared_ptr<const CharactersInsideContainersData> ReadSkins(const engine::JsonReader& root,
                                                                const engine::Assets* assets = nullptr);

std::optional<ColorSchemeName> ParseColorSchemeName(const std::string& text);
std::optional<SkinName> ParseSkinName(const std::string& text);
