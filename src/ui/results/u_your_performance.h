// The performance tab: place, crowds destroyed, a performance bar with a percentage and the money
// earned. The money is awarded once, by whichever request comes first (Next or the reward bar),
// with a one-second count-up; then the tab hides and hands control back.
#pragma once

#include <functional>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine
class PlayerAccount;

class UYourPerformance : public engine::Behaviour {
public:
    PlayerAccount* playerAccount = nullptr;  // taken from GameManager at creation
    std::function<void()> onNextButtonClick;
    // Authored.
    engine::Ref<engine::Label> placeText;
    engine::Ref<engine::Label> killedNumberText;
    engine::Vector2 minMaxBarPointerYPos{0, 100};
    engine::Ref<engine::RectTransform> pointerTransform;
    engine::Ref<engine::Label> percentText;
    engine::Ref<engine::Label> addedMoneyText;

    int EarnedMoney() const { return earnedMoney_; }
    bool IsProcessingNextLogic() const { return !nextTask_.IsNull(); }

    void Activate(std::function<void()> onNext, int addedMoney);
    void OnButtonNextClick();
    void GetRewardAndProcessNext(int newMoneyAmount);

protected:
    void Awake() override;

private:
    void UpdatePerformance();
    float GetPerformanceCoef(int playerPlace) const;
    engine::Task ProcessNext(int addedMoney);
    engine::Task ProcessUpdatingMoney(int addedMoney);

    int earnedMoney_ = 0;
    engine::TaskHandle nextTask_;  // once started, never cleared
};
