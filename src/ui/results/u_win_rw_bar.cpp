/*
 * Update swings an angle between two limits and writes the claim label from the zone under it.
 * TryStopArrow freezes the swing by disabling the behaviour, then asks for an advert. The reward
 * callback pays for the frozen angle through the performance tab; the other one enables the bar
 * again.
 */
#include "ui/results/u_win_rw_bar.h"

#include <cmath>
#include <string>

#include "engine/text_table.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "services/ads_controller.h"
#include "ui/results/results_math.h"
#include "ui/results/u_your_performance.h"

void UWinRWBar::Start() {
    targetRotation = currentRotationZ = maxZRotation;
    AdsController::OnRewardAddOffer(kPlacement);
}

void UWinRWBar::Update() {
    // Exact comparison works because the step below assigns the target itself on arrival. Start
    // sets both to the upper limit, so the first frame turns the arrow towards the lower one.
    if (currentRotationZ == targetRotation)
        targetRotation = currentRotationZ == minZRotation ? maxZRotation : minZRotation;
    const float step = rotationSpeed * engine::Time::DeltaTime();
    const float gap = targetRotation - currentRotationZ;
    // At speed 175 and a 0.02 s frame the step is 3.5: from -76 the gap to -78 is 2, so the arrow
    // lands on -78 without overshooting.
    currentRotationZ = std::fabs(gap) <= step ? targetRotation : currentRotationZ + (gap > 0 ? step : -step);
    if (engine::Transform* arrow = arrowTransform.Get())
        arrow->SetLocalRotation(engine::Quaternion::Euler(0, 0, currentRotationZ));
    if (engine::Label* label = claimAmountText.Get()) {
        const UYourPerformance* tab = yourPerformanceTab.Get();
        const double amount = static_cast<double>(GetCurrentMultiplier()) * (tab ? tab->EarnedMoney() : 0);
        label->text = engine::Tr("results.claim_amount", {{"amount", results::PlainNumber(amount)}});
    }
}

float UWinRWBar::MultiplierAt(float z) const {
    // Tested from the lowest limit up, each limit included: with -20, 20 and 60, an angle of 20
    // pays 4 and 21 pays 3.
    if (z <= x4ZMax) return 5;
    if (z <= x3ZMax) return 4;
    if (z <= x2ZMax) return 3;
    return 2;
}

void UWinRWBar::TryStopArrow() {
    const UYourPerformance* tab = yourPerformanceTab.Get();
    // A disabled bar is already waiting for an advert, so a second press is ignored.
    if (!Enabled() || (tab && tab->IsProcessingNextLogic())) return;
    SetEnabled(false);
    // The advert may end after this screen is gone: the callbacks hold a weak handle.
    engine::Ref<UWinRWBar> self(this);
    AdsController::TryShowReward(
        kPlacement,
        [self] {
            if (UWinRWBar* bar = self.Get()) bar->StopArrow();
        },
        [self] {
            if (UWinRWBar* bar = self.Get()) bar->SetEnabled(true);
        });
}

void UWinRWBar::StopArrow() {
    GiveReward(GetCurrentMultiplier());
}

void UWinRWBar::GiveReward(float multiplier) {
    UYourPerformance* tab = yourPerformanceTab.Get();
    if (!tab) return;
    tab->GetRewardAndProcessNext(results::TruncToInt(static_cast<double>(tab->EarnedMoney()) * multiplier));
}
