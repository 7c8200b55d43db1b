/*
 * Connects the button on its own object to the stage manager, so that a click starts gameplay.
 */
#include "ui/hud/u_tap_to_start.h"

#include "engine/game_object.h"
#include "engine/ui.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

void UTapToStart::Awake() {
    if (auto* button = GetGameObject().GetComponent<engine::Button>())
        button->onClick.AddListener(*this, [this] { OnTapToStartClick(); });
}

void UTapToStart::OnTapToStartClick() {
    ::StageManager* stage = GameManager::StageManager();
    // Further taps do nothing once gameplay has started.
    if (stage && !stage->IsGameplayStarted()) stage->StartGameplay();
}
