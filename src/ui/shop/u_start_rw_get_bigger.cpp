/*
 * Offers one advert for extra starting power and then removes its own button. Start drops the
 * button when no advert is ready, and otherwise looks up the crowd and reports the offer. A click
 * asks for the advert, and both of its outcomes end in DestroyThis.
 */
#include "ui/shop/u_start_rw_get_bigger.h"

#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "crowd/characters_inside_controller.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "services/ads_controller.h"

namespace Velmora::Rewards {

void UStartRWGetBigger::Start() {
    if (!AdsController::IsRewardAvailable()) {
        DestroyThis();
        return;
    }
    if (StageProgressManager* registry = GameManager::StageProgressManager())
        if (Player* player = registry->Player()) targetController_ = player->CharactersInsideController();
    AdsController::OnRewardAddOffer(kPlacement);
}

void UStartRWGetBigger::OnButtonClick() {
    if (requested_) return;
    // Never set back: success and failure both destroy the button, so there is no second try.
    requested_ = true;
    // The advert may end after this stage is gone: then nothing is left to reward.
    engine::Ref<UStartRWGetBigger> self(this);
    AdsController::TryShowReward(
        kPlacement,
        [self] {
            if (UStartRWGetBigger* b = self.Get()) b->GiveReward();
        },
        [self] {
            if (UStartRWGetBigger* b = self.Get()) b->DestroyThis();
        });
}

void UStartRWGetBigger::GiveReward() {
    // Regenerate adds nothing to a destroyed crowd.
    if (CharactersInsideController* crowd = targetController_.Get()) crowd->Health().Regenerate(rewardPower);
    // Reached with or without a crowd, so the button does not outlast its advert.
    DestroyThis();
}

void UStartRWGetBigger::DestroyThis() {
    GetGameObject().GetWorld().Destroy(GetGameObject());
}

}  // namespace Velmora::Rewards
