// The start reward: extra starting power for a rewarded advert. Offered only when an advert is ready
// on the button's first frame; gone after use or when no advert could be shown.
#pragma once

#include "engine/behaviour.h"
#include "engine/game_object.h"

class CharactersInsideController;

namespace Velmora::Rewards {

class UStartRWGetBigger : public engine::Behaviour {
public:
    static constexpr const char* kPlacement = "reward_power";

    int rewardPower = 10;

    void OnButtonClick();

protected:
    void Start() override;

private:
    void GiveReward();
    void DestroyThis();

    engine::Ref<CharactersInsideController> targetController_;
    bool requested_ = false;  // one advert per button: a second tap must not earn a second reward
};

}  // namespace Velmora::Rewards
