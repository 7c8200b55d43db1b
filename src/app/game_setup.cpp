#include "app/game_setup.h"

#include "content/cheat_scene.h"
#include "content/level_builder.h"
#include "engine/data_dir.h"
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
    return data;
}

std::string OpenStorage(const std::optional<std::string>& dataDirFlag, bool& taken) {
    std::string dir = engine::ResolveDataDir(dataDirFlag);
    taken = !engine::Storage::Open(dir);
    return dir;
}

void RegisterScenes(engine::World& world, std::shared_ptr<const GameData> data,
                    std::function<void(engine::World&)> stageStart) {
    world.RegisterScene(StageManager::kMainSceneName,
                        [data, stageStart = std::move(stageStart)](engine::World& w) {
                            if (stageStart) stageStart(w);
                            BuildMainScene(w, data->gameConfig, data->mainScene);
                        });
    RegisterCheatScene(world, data->gameConfig, data->mainScene);
}
