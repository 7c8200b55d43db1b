/*
 * Reports a stage's start, restart, win and fail to analytics and connects attribution at the
 * start and after each resume. Awake prepares the analytics side and the level end listener, then
 * Start launches a routine that connects attribution, waits a frame and hooks up restart and
 * gameplay start. The four level events take their number from LevelToSend when they are sent, so
 * it reflects the account at that moment.
 */
#include "services/events_manager.h"

#include <climits>

#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "persistence/player_account.h"
#include "services/analytics_manager.h"
#include "services/attribution.h"

namespace {

// Handed to AnalyticsManager as a function, so the figures can be read when they are needed.
// Without a progress manager there are no facts at all; without a player only playerPower keeps
// its default.
std::optional<Analytics::StageFacts> ReadCurrentStage() {
    StageProgressManager* progress = GameManager::StageProgressManager();
    if (!progress) return std::nullopt;
    Analytics::StageFacts facts;
    facts.addedNeutralsToPlayer = progress->AddedNeutralsToPlayer();
    facts.currentEnemyAmount = progress->CurrentEnemyAmount();
    if (Player* player = progress->Player()) facts.playerPower = player->CurrentPower();
    return facts;
}

}  // namespace

EventsManager::EventsManager() : attributionSdkKey(Attribution::ConfiguredKey()) {}

void EventsManager::Awake() {
    if (Analytics::AnalyticsSdk* sdk = Analytics::AnalyticsManager::Sdk()) sdk->Initialize();
    Analytics::AnalyticsManager::SetStageFactsSource(ReadCurrentStage);
    if (StageManager* stage = GameManager::StageManager())
        stage->OnLevelEndEvent.AddListener(*this, [this](bool ifVictory) { OnLevelEnd(ifVictory); });
}

void EventsManager::Start() { StartTask(StartRoutine()); }

engine::Task EventsManager::StartRoutine() {
    InitAttribution();
    co_await engine::NextFrame();
    // Looked up again after the wait instead of being kept from Awake, so nothing here relies on a
    // pointer held across frames.
    if (StageManager* stage = GameManager::StageManager()) {
        stage->OnRetryEvent.AddListener(*this, [] { Analytics::AnalyticsManager::SendRestartEvent(LevelToSend()); });
        stage->InvokeOnGameplayStartOrImmediatelyIfStarted(*this, [this] { OnGameStart(); });
    }
}

void EventsManager::InitAttribution() {
    Attribution::AttributionSdk* sdk = Attribution::Sdk();
    if (!sdk) return;
    // A null instance means the key cannot be used, and attribution is then skipped. The store
    // type goes in before Connect so that the first connect already has it.
    if (Attribution::AttributionInstance* instance = sdk->GetInstance(attributionSdkKey)) {
        instance->SetStoreType(Attribution::StoreType::GooglePlay);
        instance->Connect();
    }
}

// Leaves the store type alone, as InitAttribution has the job of setting it.
void EventsManager::ConnectAttribution() {
    Attribution::AttributionSdk* sdk = Attribution::Sdk();
    if (!sdk) return;
    if (Attribution::AttributionInstance* instance = sdk->GetInstance(attributionSdkKey)) instance->Connect();
}

void EventsManager::OnApplicationPause(bool paused) {
    if (!paused) ConnectAttribution();
}

void EventsManager::OnGameStart() { Analytics::AnalyticsManager::SendStartEvent(LevelToSend()); }

void EventsManager::OnLevelEnd(bool ifVictory) {
    // StageManager raises the level end before the stored level advances: this is the level played.
    if (ifVictory)
        Analytics::AnalyticsManager::SendWinEvent(LevelToSend());
    else
        Analytics::AnalyticsManager::SendFailEvent(LevelToSend());
}

// Turns the stored count of passed levels into a level number counted from 1: stored 4 gives 5,
// and no account gives 1. INT_MAX is returned unchanged because adding 1 would overflow.
int EventsManager::LevelToSend() {
    PlayerAccount* account = GameManager::PlayerAccount();
    int stored = account ? account->CurrentLevel().Value() : 0;
    return stored == INT_MAX ? INT_MAX : stored + 1;
}
