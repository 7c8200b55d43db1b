// Levels are authored as JSON files under data/levels/ and become object templates: instantiating
// one builds the level object with its Level component.
//   { "name": "Tutorial 1", "arenaSize": [30, 40] }    arenaSize: width (x) and depth (z)
#pragma once

#include <string>

#include "engine/assets.h"
#include "engine/world.h"

struct LevelDescription {
    std::string name;
    engine::Vector2 arenaSize{};
};

LevelDescription ReadLevelDescription(const engine::JsonReader& root);
engine::TemplateRef MakeLevelTemplate(const LevelDescription& level);
// data/<relativePath> as a level template; DataError when it is missing or malformed.
engine::TemplateRef LoadLevelTemplate(const engine::Assets& assets, const std::string& relativePath);
