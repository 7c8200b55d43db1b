/*
 * Activate fills the tab and keeps the earned sum for whichever request comes next.
 * OnButtonNextClick pays that sum, GetRewardAndProcessNext the sum it is handed, and both start
 * ProcessNext only while nextTask_ is null, so the first to arrive decides the amount. ProcessNext
 * waits until the money is stored and counted up, hides the tab and then runs the callback.
 */
#include "ui/results/u_your_performance.h"

#include <algorithm>
#include <string>

#include "arena/stage_progress_manager.h"
#include "engine/number_format.h"
#include "engine/random.h"
#include "engine/text_table.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "persistence/player_account.h"
#include "ui/results/results_math.h"

void UYourPerformance::Awake() {
    playerAccount = GameManager::PlayerAccount();
}

void UYourPerformance::Activate(std::function<void()> onNext, int addedMoney) {
    GetGameObject().SetActive(true);
    onNextButtonClick = std::move(onNext);
    const StageProgressManager* registry = GameManager::StageProgressManager();
    if (engine::Label* label = killedNumberText.Get())
        label->text = engine::FormatInteger(registry ? registry->KilledEnemiesByPlayer() : 0);
    if (engine::Label* label = addedMoneyText.Get())
        label->text = engine::Tr("results.added_money", {{"amount", engine::FormatInteger(addedMoney)}});
    UpdatePerformance();
    earnedMoney_ = addedMoney;
}

void UYourPerformance::UpdatePerformance() {
    const StageProgressManager* registry = GameManager::StageProgressManager();
    const int place = results::SaturatingAdd(registry ? registry->CurrentEnemyAmount() : 0, 1);
    if (engine::Label* label = placeText.Get())
        label->text = engine::Tr("results.place_number", {{"place", std::to_string(place)}});
    // Taken once and used for both the percentage and the pointer; a second call would draw
    // another jitter and the two would disagree.
    const float shownCoef = GetPerformanceCoef(place);  // with its jitter
    if (engine::Label* label = percentText.Get())
        label->text = engine::Tr(
            "results.percent",
            {{"percent", std::to_string(results::TruncToInt(static_cast<double>(shownCoef * 100)))}});
    if (engine::RectTransform* pointer = pointerTransform.Get()) {
        const float c = std::clamp(shownCoef, 0.0f, 1.0f);
        const float a = minMaxBarPointerYPos.x;
        const float b = minMaxBarPointerYPos.y;
        // Linear between the two ends: with 0 and 100, a coefficient of 0.5 puts the pointer at
        // 50. It works as well when the second end is the lower one.
        pointer->anchoredPosition.y = a + (b - a) * c;
    }
}

float UYourPerformance::GetPerformanceCoef(int playerPlace) const {
    const StageProgressManager* registry = GameManager::StageProgressManager();
    // Without a registry this is 1, the value for which the division below is skipped because its
    // divisor would be zero; the base then stays 0.
    const int n = registry ? registry->MaxEnemyAmount() : 1;
    float base = 0;
    // Falls from 1 at first place to 0 at place n: with n = 10, place 4 gives -6 / -9, about 0.67.
    // The clamp holds places beyond n at 0.
    if (n != 1)
        base = std::clamp(
            (static_cast<float>(playerPlace) - static_cast<float>(n)) / (1.0f - static_cast<float>(n)), 0.0f,
            1.0f);
    const float jitter = engine::EffectsRng().Range(-0.05f, 0.05f);
    // The second clamp keeps the jittered result between 0.05 and 0.99, so first place ends
    // between 0.95 and 0.99 and last place between 0.05 and just about that.
    return std::clamp(base + jitter, 0.05f, 0.99f);
}

void UYourPerformance::OnButtonNextClick() {
    if (!IsProcessingNextLogic()) nextTask_ = StartTask(ProcessNext(earnedMoney_));
}

void UYourPerformance::GetRewardAndProcessNext(int newMoneyAmount) {
    if (!IsProcessingNextLogic()) nextTask_ = StartTask(ProcessNext(newMoneyAmount));
}

engine::Task UYourPerformance::ProcessNext(int addedMoney) {
    // The tab stays up for the whole count-up. With no player account the inner task ends at once
    // and the flow still reaches the callback.
    co_await engine::WaitTask(StartTask(ProcessUpdatingMoney(addedMoney)));
    GetGameObject().SetActive(false);
    if (onNextButtonClick) {
        // Runs a copy, because the callback may call Activate, which assigns the very member it
        // was called through.
        auto next = onNextButtonClick;
        next();
    }
}

engine::Task UYourPerformance::ProcessUpdatingMoney(int addedMoney) {
    if (!playerAccount) co_return;
    SavedCurrency& money = playerAccount->Money();
    // Taken before the store, as the count-up starts from the old amount.
    const int start = money.CurrentAmount();
    // The reward is stored at once, in one write, so a crash during the count-up loses nothing; the
    // count-up is only what the screen shows. A refused write counts to what is really stored.
    money.StoreQuietly(results::SaturatingAdd(start, addedMoney));
    const int target = money.CurrentAmount();
    int shown = start;
    float t = 0;
    // Progress follows frame time, not a number of frames: frames of 0.25 s give four passes, with
    // t at 0.25, 0.5, 0.75 and 1.
    while (t < 1) {
        t += engine::Time::DeltaTime();
        const int next = results::CountUp(start, target, t);
        money.Show(next, shown);
        shown = next;
        co_await engine::NextFrame();
    }
    money.Show(target, shown);
}
