// Start-up pieces shared by main() and the tests: the authored data, the storage, the scenes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/main_scene.h"
#include "engine/assets.h"
#include "engine/text_table.h"
#include "engine/world.h"

struct GameConfig;

// Everything authored that the game reads, loaded once at start-up.
struct GameData {
    std::shared_ptr<const GameConfig> gameConfig;
    MainSceneSettings mainScene;
    std::shared_ptr<const engine::TextTable> english;  // data/i18n/en.json, the base of every language
};

// The data/ folder: THRONG_ASSETS, then data/ next to the executable, then the source tree's.
// DataError when none exists.
std::string LocateAssets();

// Reads and checks all authored data; DataError ("data/<file>: <field>: <what>") on the first fault.
std::shared_ptr<const GameData> LoadGameData(const engine::Assets& assets);

// Opens the player's storage in the data directory (--data-dir flag, else the environment's
// default); returns the folder used. `taken` is set when another game is using it (the storage then
// plays from an in-memory copy).
std::string OpenStorage(const std::optional<std::string>& dataDirFlag, bool& taken);

// Installs the language of this run: --lang, else the stored pick, else the system's (see
// engine/languages.h). Needs the storage open and InitLanguages done. Returns the code installed.
std::string StartLanguage(const std::optional<std::string>& langFlag);

// Registers every scene of the game on the world ("MainScene", "CheatScene"); `stageStart` runs
// before each build of the main scene.
void RegisterScenes(engine::World& world, std::shared_ptr<const GameData> data,
                    std::function<void(engine::World&)> stageStart = nullptr);
