#include "frame/stage_manager.h"

#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_instance.h"
#include "frame/game_manager.h"

void StageManager::StartGameplay() {
    isGameplayStarted_ = true;
    onGameplayStartEvent_.Invoke();
}

void StageManager::InvokeOnGameplayStartOrImmediatelyIfStarted(std::function<void()> action) {
    if (!action) return;  // an empty listener would throw when the event is raised
    if (!isGameplayStarted_)
        onGameplayStartEvent_.AddListener(std::move(action));
    else
        action();
}

void StageManager::InvokeOnGameplayStartOrImmediatelyIfStarted(const engine::Component& owner,
                                                               std::function<void()> action) {
    if (!action) return;
    if (!isGameplayStarted_)
        onGameplayStartEvent_.AddListener(owner, std::move(action));
    else
        action();
}

void StageManager::EndLevel(bool isVictory) {
    if (isLevelEnded_) return;  // only the first end of a stage counts
    const ::GameConfig* config = GameManager::GameConfig();
    float delay = 0.5f;
    if (isVictory) {
        isGameWin_ = true;
        if (config) delay = config->delayBeforeResultWin;
    } else {
        isGameFailure_ = true;
        if (config) delay = config->delayBeforeResultLose;
    }
    isLevelEnded_ = true;
    OnLevelEndEvent.Invoke(isVictory);
    // A task waits at least one frame, so even a zero delay reaches the results on a later tick,
    // after the stored level has advanced. Replacing the scene stops it with this object.
    Invoke([this] { OnLevelEndUI(); }, delay);
    if (::GameInstance* instance = GameManager::GameInstance()) instance->ChangeLevelNumber(isVictory);
}

void StageManager::OnLevelEndUI() {
    OnLevelEndUIEvent.Invoke(isGameWin_);
}

void StageManager::LoadMainScene() {
    if (isLoadingMainScene_) return;
    isLoadingMainScene_ = true;
    if (isGameFailure_) OnRetryEvent.Invoke();
    GetWorld().LoadScene(kMainSceneName);
}
