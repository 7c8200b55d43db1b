// The life of one stage, from the loading of the main scene to the next load:
//   before gameplay -> gameplay (StartGameplay) -> level ended (WinGame / FailGame, once) ->
//   results (OnLevelEndUIEvent, a configured delay later) -> LoadMainScene.
// One exists per stage; GameManager creates it at every load.
#pragma once

#include <functional>

#include "engine/behaviour.h"
#include "engine/event.h"

class StageManager : public engine::Behaviour {
public:
    // Argument: true for a win.
    class LevelEndEvent : public engine::Event<bool> {};

    static constexpr const char* kMainSceneName = "MainScene";

    bool isLevelEnded() const { return isLevelEnded_; }
    bool isGameWin() const { return isGameWin_; }
    bool isGameFailure() const { return isGameFailure_; }
    bool IsGameplayStarted() const { return isGameplayStarted_; }
    bool isGamePaused() const { return isGamePaused_; }

    engine::Event<>& OnGameplayStartEvent() { return onGameplayStartEvent_; }
    LevelEndEvent OnLevelEndEvent;    // at once when the level ends
    LevelEndEvent OnLevelEndUIEvent;  // after the result delay, with isGameWin
    engine::Event<> OnRetryEvent;     // when the main scene is reloaded after a loss

    // Sets IsGameplayStarted, then raises OnGameplayStartEvent. The caller guards a second call.
    void StartGameplay();
    // Before the start the action waits for OnGameplayStartEvent; after it, it runs at once. Bind
    // it to its owner when it captures one, so it never runs on a destroyed object.
    void InvokeOnGameplayStartOrImmediatelyIfStarted(std::function<void()> action);
    void InvokeOnGameplayStartOrImmediatelyIfStarted(const engine::Component& owner,
                                                     std::function<void()> action);

    void PauseGame(bool isPause) { isGamePaused_ = isPause; }
    void PauseGame() { isGamePaused_ = true; }
    void UnpauseGame() { isGamePaused_ = false; }

    void WinGame() { EndLevel(true); }
    void FailGame() { EndLevel(false); }

    // Starts the next stage: OnRetryEvent after a loss, then the main scene is loaded again (at the
    // end of this frame). Later calls in the same stage are ignored: it is the same reload.
    void LoadMainScene();

private:
    void EndLevel(bool isVictory);
    void OnLevelEndUI();

    bool isLevelEnded_ = false;
    bool isGameWin_ = false;
    bool isGameFailure_ = false;
    bool isGameplayStarted_ = false;
    bool isGamePaused_ = false;
    bool isLoadingMainScene_ = false;
    engine::Event<> onGameplayStartEvent_;
};
