// The reward bar of the performance tab: an arrow sweeps over zones paying 5, 4, 3 or 2 times the
// money; stopping it costs a rewarded advert ("win_bar"). No advert ready: the arrow sweeps on.
#pragma once

#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace engine {
class Label;
}
class UYourPerformance;

class UWinRWBar : public engine::Behaviour {
public:
    static constexpr const char* kPlacement = "win_bar";
    static constexpr const char* moneyCodeText = "<sprite=0>";

    float currentRotationZ = 0;
    float minZRotation = -78;
    float maxZRotation = 78;
    float rotationSpeed = 175;
    float targetRotation = 0;
    // Authored; rising from x4 to x2 (checked at load).
    float x2ZMax = 60;
    float x3ZMax = 20;
    float x4ZMax = -20;
    engine::Ref<engine::Transform> arrowTransform;
    engine::Ref<engine::Label> claimAmountText;
    engine::Ref<UYourPerformance> yourPerformanceTab;

    void TryStopArrow();
    float GetCurrentMultiplier() const { return MultiplierAt(currentRotationZ); }
    // The zone's pay at an angle: 5 up to x4ZMax, 4 up to x3ZMax, 3 up to x2ZMax, 2 beyond.
    float MultiplierAt(float z) const;

protected:
    void Start() override;
    void Update() override;

private:
    void StopArrow();
    void GiveReward(float multiplier);
};
