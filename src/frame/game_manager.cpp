#include "frame/game_manager.h"

#include "crowd/crowd_config.h"
#include "engine/log.h"
#include "engine/world.h"
#include "frame/audio_player.h"
#include "frame/frame_rate_settings.h"
#include "frame/game_config.h"
#include "frame/game_instance.h"
#include "frame/haptics_player.h"
#include "frame/stage_events_manager.h"
#include "frame/stage_manager.h"
#include "persistence/player_account.h"

namespace {

// The first instance; only its destructor clears the statics.
GameManager* g_instance = nullptr;

std::shared_ptr<const GameConfig> g_gameConfig;
engine::Ref<AudioPlayer> g_audioPlayer;
engine::Ref<HapticsPlayer> g_hapticsPlayer;
engine::Ref<PlayerAccount> g_playerAccount;
engine::Ref<GameInstance> g_gameInstance;
engine::Ref<StageManager> g_stageManager;
engine::Ref<StageProgressManager> g_stageProgressManager;
engine::Ref<StageEventsManager> g_stageEventsManager;

// A child object with one behaviour on it.
template <class T>
T& SpawnAndAddGameobject(const char* name, engine::Transform* parent) {
    engine::GameObject& object = engine::CreateObject(name, parent);
    return object.AddComponent<T>();
}

}  // namespace

GameManager::~GameManager() {
    if (g_instance != this) return;
    g_instance = nullptr;
    g_gameConfig.reset();
    g_audioPlayer = nullptr;
    g_hapticsPlayer = nullptr;
    g_playerAccount = nullptr;
    g_gameInstance = nullptr;
    g_stageManager = nullptr;
    g_stageProgressManager = nullptr;
    g_stageEventsManager = nullptr;
    SetCrowdConfig(nullptr);
}

const GameConfig* GameManager::GameConfig() {
    return g_gameConfig.get();
}
AudioPlayer* GameManager::AudioPlayer() {
    return g_audioPlayer.Get();
}
HapticsPlayer* GameManager::HapticsPlayer() {
    return g_hapticsPlayer.Get();
}
PlayerAccount* GameManager::PlayerAccount() {
    return g_playerAccount.Get();
}
GameInstance* GameManager::GameInstance() {
    return g_gameInstance.Get();
}
StageManager* GameManager::StageManager() {
    return g_stageManager.Get();
}
StageProgressManager* GameManager::StageProgressManager() {
    return g_stageProgressManager.Get();
}
StageEventsManager* GameManager::StageEventsManager() {
    return g_stageEventsManager.Get();
}

void GameManager::UpdateFrameRateSettings() {
    FrameRate::Apply(FrameRateSettings{0, 300});
}

void GameManager::Awake() {
    if (g_instance) {
        // A later load: the services of the first instance stay; this object goes at the end of
        // the frame, after it has set up the stage.
        GetWorld().Destroy(GetGameObject());
    } else {
        g_instance = this;
        GetWorld().DontDestroyOnLoad(GetGameObject());
        SetUpProcessWideServices();
        UpdateFrameRateSettings();
    }
    SetUpStage();
}

void GameManager::SetUpProcessWideServices() {
    g_gameConfig = gameConfig;
    if (gameConfig) {
        // The crowd reads its tuning through its own seam, so it never depends on start-up.
        auto crowd = std::make_shared<CrowdConfig>();
        crowd->battleSettings = gameConfig->battleSettings;
        crowd->idleCharactersGroupSettings = gameConfig->idleCharactersGroupSettings;
        crowd->groupCircleSettings = gameConfig->groupCircleSettings;
        crowd->characterColorSchemeContainer =
            gameConfig->additionalAssetsContainer.characterColorSchemeContainer;
        SetCrowdConfig(std::move(crowd));
    }
    engine::Transform* first = GetTransform().GetChild(0);
    g_audioPlayer = first ? first->GetGameObject().GetComponent<::AudioPlayer>() : nullptr;
    g_hapticsPlayer = first ? first->GetGameObject().GetComponent<::HapticsPlayer>() : nullptr;
    g_playerAccount = &SpawnAndAddGameobject<::PlayerAccount>("PlayerAccount", &GetTransform());
    g_gameInstance = &SpawnAndAddGameobject<::GameInstance>("GameInstance", &GetTransform());
}

void GameManager::SetUpStage() {
    // Each behaviour's creation step runs as it is added, so every later one finds the earlier
    // ones, and the level's objects find them all.
    engine::GameObject& main = engine::CreateObject("Main");
    g_stageManager = &SpawnAndAddGameobject<::StageManager>("StageManager", &main.GetTransform());
    engine::GameObject& progress = engine::CreateObject("StageProgressManager", &main.GetTransform());
    g_stageProgressManager =
        stageServices.addStageProgressManager ? stageServices.addStageProgressManager(progress) : nullptr;
    g_stageEventsManager =
        &SpawnAndAddGameobject<::StageEventsManager>("StageEventsManager", &main.GetTransform());
    if (stageServices.addMainServices) stageServices.addMainServices(main);
    SpawnLevel();
}

void GameManager::SpawnLevel() {
    LevelsContainer* catalogue = gameConfig ? gameConfig->levelContainerAsset.get() : nullptr;
    if (catalogue) catalogue->UpdateLevelData();

    engine::GameObject* level = testLevel.Get();
    if (!level) {
        if (GetWorld().ActiveSceneName() != kCheatSceneName)
            engine::Log::Error("Test level prefab is null!!!");
        return;
    }
    if (!SpawnLevelsFromContainer) {
        // The authored level is the stage's level; the scene holds it back until the services exist.
        level->SetActive(true);
        return;
    }
    level->SetActive(false);
    const engine::Template* chosen = catalogue ? catalogue->CurrentLevelTemplate().get() : nullptr;
    if (!chosen) return;  // the catalogue has already said why
    engine::GameObject& spawned = engine::Instantiate(*chosen);
    spawned.SetActive(true);
}
