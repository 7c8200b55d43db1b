/*
 * Two panels wait for the stage's end-of-level event, and each turns on its root object for its
 * own outcome alone. Without a stage manager nothing is subscribed and the buttons do nothing.
 */
#include "ui/results/u_result_old.h"

#include "frame/game_manager.h"
#include "frame/stage_manager.h"

void UResult_Old::Awake() {
    // With no child the reference stays empty, which OnLevelEnd checks before it shows anything.
    if (engine::Transform* first = GetTransform().GetChild(0)) resultRootObj = &first->GetGameObject();
}

void UResult_Old::Start() {
    stageManager = GameManager::StageManager();
    if (StageManager* stage = stageManager.Get())
        stage->OnLevelEndUIEvent.AddListener(*this, [this](bool isVictory) { OnLevelEnd(isVictory); });
}

void UResult_Old::LoadMainScene() {
    if (StageManager* stage = stageManager.Get()) stage->LoadMainScene();
}

void UWin::OnLevelEnd(bool isVictory) {
    if (engine::GameObject* root = resultRootObj.Get(); root && isVictory) root->SetActive(true);
}

void ULose::OnLevelEnd(bool isVictory) {
    if (engine::GameObject* root = resultRootObj.Get(); root && !isVictory) root->SetActive(true);
}
