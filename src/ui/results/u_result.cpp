/*
 * Drives the results screens as a chain of callbacks. The level-end event computes one reward,
 * which is passed to whichever tabs open; each tab gets a function that leads to the next step,
 * and the last step loads the main scene. Tutorial sections skip the rating tab and its
 * interstitial.
 */
#include "ui/results/u_result.h"

#include "arena/stage_progress_manager.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/level_sections_container.h"
#include "frame/levels_container.h"
#include "frame/stage_manager.h"
#include "services/ads_controller.h"
#include "ui/results/results_math.h"
#include "ui/results/u_result_rating.h"
#include "ui/results/u_your_performance.h"

namespace {

bool IsTutorialSection() {
    const GameConfig* config = GameManager::GameConfig();
    // Missing config or section data counts as a normal section, so the full flow runs.
    if (!config || !config->levelContainerAsset) return false;
    const LevelSectionsContainer* section = config->levelContainerAsset->CurrentLevelSections();
    return section && section->IsTutorialLevels;
}

void Hide(engine::GameObject* o) {
    if (o) o->SetActive(false);
}

}  // namespace

void UResult::Awake() {
    if (StageManager* stage = GameManager::StageManager())
        stage->OnLevelEndUIEvent.AddListener(*this, [this](bool) { OnLevelEnd(); });
    Hide(rootObj.Get());
    Hide(rootTutorialObj.Get());
    if (UYourPerformance* tab = yourPerformanceTab.Get()) Hide(&tab->GetGameObject());
    if (UResultRating* tab = resultRating.Get()) Hide(&tab->GetGameObject());
}

void UResult::OnLevelEnd() {
    const StageProgressManager* registry = GameManager::StageProgressManager();
    // By the header's formula, 3 bots left give 60 and 9 give 0; without a registry the count is
    // 0, which gives 90.
    addedRating = results::AddedRating(registry ? registry->CurrentEnemyAmount() : 0);
    if (IsTutorialSection()) {
        if (engine::GameObject* root = rootTutorialObj.Get()) root->SetActive(true);
        if (UYourPerformance* tab = tutorialYourPerformanceTab.Get())
            tab->Activate([this] { LoadMainScene(); }, addedRating);
        return;
    }
    if (engine::GameObject* root = rootObj.Get()) root->SetActive(true);
    ActivateLeaderboardTab();
}

void UResult::ActivateLeaderboardTab() {
    // The rating tab holds the only callback to the performance tab, so the normal flow needs
    // resultRating to be set.
    if (UResultRating* tab = resultRating.Get())
        tab->Activate([this] { ActivatePerformanceTab(); }, addedRating);
}

void UResult::ActivatePerformanceTab() {
    // The result of the request is not looked at, so the next tab opens whether or not an ad is
    // shown.
    AdsController::TryShowInterstitial(kLeaderboardNextPlacement);
    if (UYourPerformance* tab = yourPerformanceTab.Get())
        tab->Activate([this] { LoadMainScene(); }, addedRating);
}

void UResult::LoadMainScene() {
    AdsController::TryShowInterstitial(kPerformanceNextPlacement);
    if (StageManager* stage = GameManager::StageManager()) stage->LoadMainScene();
}
