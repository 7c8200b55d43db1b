/*
 * Switches the HUD from its start panel to its gameplay panel on the stage's gameplay-start event,
 * and deactivates its whole object on the level-end-UI event.
 */
#include "ui/hud/u_in_game.h"

#include "frame/game_manager.h"
#include "frame/stage_manager.h"

void UInGame::Awake() {
    StageManager* stage = GameManager::StageManager();
    if (stage) {
        stage->OnLevelEndUIEvent.AddListener(*this, [this](bool) { GetGameObject().SetActive(false); });
        stage->OnGameplayStartEvent().AddListener(*this, [this] { SetGameplayActive(true); });
    }
    // Without a stage manager nothing is subscribed, and the start panel stays up.
    SetGameplayActive(false);
}

void UInGame::SetGameplayActive(bool isActivateGameplay) {
    if (auto* start = startObj.Get()) start->SetActive(!isActivateGameplay);
    if (auto* gameplay = gameplayObj.Get()) gameplay->SetActive(isActivateGameplay);
}
