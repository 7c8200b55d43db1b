/*
 * Hides the panel at Awake, fills in the outcome and shows it when the stage raises its level-end
 * UI event, and lets the continue click load the main scene once the stage reports the level
 * ended.
 */
#include "ui/results/u_level_end_panel.h"

#include "engine/ui.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

void ULevelEndPanel::Awake() {
    if (auto* p = panel.Get()) p->SetActive(false);
    if (StageManager* stage = GameManager::StageManager()) {
        stage->OnLevelEndUIEvent.AddListener(*this, [this](bool isWin) {
            if (auto* t = title.Get()) t->text = isWin ? "VICTORY!" : "DEFEAT";
            if (auto* p = panel.Get()) p->SetActive(true);
        });
    }
}

void ULevelEndPanel::OnContinueClick() {
    StageManager* stage = GameManager::StageManager();
    if (stage && stage->isLevelEnded()) stage->LoadMainScene();
}
