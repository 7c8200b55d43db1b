/*
 * Activate fills the labels, fixes the target total and starts a task that waits, stores the
 * target and plays the count-up. OnButtonNextClick may cut in at any point of that task: it stops
 * it, sets the same target and passes control on. Both paths write a total instead of adding a
 * gain, so running both does not pay twice.
 */
#include "ui/results/u_result_rating.h"

#include <string>

#include "arena/stage_progress_manager.h"
#include "engine/number_format.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "persistence/player_account.h"
#include "ui/results/results_math.h"
#include "ui/results/u_result_leaderboard.h"

void UResultRating::Awake() {
    playerAccount = GameManager::PlayerAccount();
}

void UResultRating::Activate(std::function<void()> onNext, int addedRating) {
    GetGameObject().SetActive(true);
    onNextButtonClick = std::move(onNext);
    if (engine::Label* label = addedRatingText.Get()) label->text = engine::FormatInteger(addedRating);
    const StageProgressManager* registry = GameManager::StageProgressManager();
    const int enemies = registry ? registry->CurrentEnemyAmount() : 0;
    // With 4 current enemies the player is fifth; with none, or with no registry, first.
    UpdatePlaceText(results::SaturatingAdd(enemies, 1));
    const int currentRating = playerAccount ? playerAccount->Rating().CurrentAmount() : 0;
    targetRating = results::SaturatingAdd(currentRating, addedRating);
    if (UResultLeaderboard* board = resultLeaderboard.Get()) board->Init(currentRating, targetRating);
    // A count-up from an earlier activation must not run beside the new one.
    StopAllTasks();
    StartTask(ProcessRating());
}

void UResultRating::UpdatePlaceText(int place) {
    if (engine::Label* label = playerPlaceText.Get()) label->text = results::PlaceText(place);
}

engine::Task UResultRating::ProcessRating() {
    co_await engine::WaitForSeconds(kWaitSeconds);
    if (UResultLeaderboard* board = resultLeaderboard.Get()) board->ActivateAnimation();
    if (!playerAccount) co_return;
    SavedCurrency& rating = playerAccount->Rating();
    // Read before the store below, because the count-up has to begin at the old amount.
    const int startRating = rating.CurrentAmount();
    // Stored once at the start; the count-up is only shown (see UYourPerformance).
    rating.StoreQuietly(targetRating);
    const int target = rating.CurrentAmount();
    int shown = startRating;
    float t = 0;
    while (t < 1) {
        t += engine::Time::DeltaTime();
        const int next = results::CountUp(startRating, target, t);
        rating.Show(next, shown);
        shown = next;
        co_await engine::NextFrame();
    }
    // The last pass can carry t past 1; this call settles the display on the exact target.
    rating.Show(target, shown);
}

void UResultRating::OnButtonNextClick() {
    // Stopped first, so that no later frame of the count-up shows an older number over the final
    // one.
    StopAllTasks();
    GetGameObject().SetActive(false);
    if (playerAccount) playerAccount->Rating().ForceSetNewValue(targetRating);
    if (onNextButtonClick) {
        auto next = onNextButtonClick;  // the action may replace the field
        next();
    }
}
