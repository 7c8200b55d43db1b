/*
 * Provides the separate steps from which a session is started: finding and reading the authored
 * data, opening the storage, choosing the language and registering the scenes. Most results travel
 * through arguments and return values, but StartLanguage reads the process-wide storage, so one
 * must be in place before it is called.
 */
#include "app/game_setup.h"

#include "content/cheat_scene.h"
#include "content/level_builder.h"
#include "engine/data_dir.h"
#include "engine/languages.h"
#include "engine/storage.h"
#include "frame/game_config.h"
#include "frame/game_config_loader.h"
#include "frame/stage_manager.h"

std::string LocateAssets() {
    return engine::Assets::Locate(THRONG_SOURCE_DATA_DIR);
}

std::shared_ptr<const GameData> LoadGameData(const engine::Assets& assets) {
    auto data = std::make_shared<GameData>();
    data->gameConfig = LoadGameConfig(assets, &LoadLevelTemplate);
    data->mainScene = LoadMainSceneSettings(assets);
    const std::string texts = "i18n/en.json";
    data->english = std::make_shared<const engine::TextTable>(
        engine::TextTable::ParseEnglish(assets.ReadBytes(texts), engine::Assets::DisplayName(texts)));
    return data;
}

std::string OpenStorage(const std::optional<std::string>& dataDirFlag, bool& taken) {
    std::string dir = engine::ResolveDataDir(dataDirFlag);
    taken = !engine::Storage::Open(dir);
    return dir;
}

std::string StartLanguage(const std::optional<std::string>& langFlag) {
    // A locale-style code ("de_AT", "pt-PT") finds its language too.
    auto resolve = [](const std::string& code) {
        // An exact code is kept, otherwise the closest match is taken; with neither, the code goes
        // to UseLanguage unchanged.
        return engine::IsLanguage(code) ? code : engine::MatchLanguage(code).value_or(code);
    };
    // A given flag ends the search: the stored pick is not consulted, even when the flag's code
    // matches no language.
    if (langFlag) return engine::UseLanguage(resolve(*langFlag), "--lang");
    if (auto stored = engine::Storage::Settings().GetString(engine::kLanguageSettingKey))
        return engine::UseLanguage(resolve(*stored), "the stored language");
    return engine::UseLanguage(engine::SystemLanguage(), "the system language");
}

void RegisterScenes(engine::World& world, std::shared_ptr<const GameData> data,
                    std::function<void(engine::World&)> stageStart) {
    // The builder holds its own shared_ptr to data, so the data stays alive for later builds even
    // if the caller lets go of it.
    world.RegisterScene(StageManager::kMainSceneName,
                        [data, stageStart = std::move(stageStart)](engine::World& w) {
                            // Runs ahead of BuildMainScene, so a reseed in the hook governs any
                            // draws the build makes from that source; the hook may be empty.
                            if (stageStart) stageStart(w);
                            BuildMainScene(w, data->gameConfig, data->mainScene);
                        });
    RegisterCheatScene(world, data->gameConfig, data->mainScene);
}
