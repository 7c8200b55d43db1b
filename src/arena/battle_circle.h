// The shrinking battle zone: a circle around the world origin. Its radius starts at startRadius and,
// once gameplay starts, each authored stage waits its delay and then shrinks the circle to its
// radius over its duration. Every change is reported to the registry's safe-zone radius; in a
// level section without a danger zone the radius is the float maximum, so nobody is ever outside.
// The shrinking stops when the level ends.
#pragma once

#include <memory>

#include "engine/behaviour.h"
#include "frame/arena_settings.h"

class StageProgressManager;

class BattleCircle : public engine::Behaviour {
public:
    using BattleZoneCircleSettings = ::BattleZoneCircleSettings;

    // Authored per level; without it GameConfig's record applies.
    std::shared_ptr<const BattleZoneCircleSettings> settings;
    // The drawn ring (scaled to the radius); optional.
    engine::Transform* ringTransform = nullptr;

    bool IsEnabled() const { return isEnabled_; }
    float CurrentRadius() const { return currentRadius_; }
    // Stage being waited for or shrunk (settings' stage count once all are done).
    int CurrentStageIndex() const { return stageIndex_; }
    bool IsShrinking() const { return isShrinking_; }
    // Seconds until the next shrink begins; 0 while shrinking or when no stage is left.
    float SecondsToNextShrink() const;
    bool IsFinished() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void SetRadius(float radius);
    engine::Task ProcessShrinking();
    const BattleZoneCircleSettings& Settings() const;

    engine::Ref<StageProgressManager> stageProgressManager_;
    BattleZoneCircleSettings defaults_;
    bool isEnabled_ = true;
    bool isStarted_ = false;
    bool isShrinking_ = false;
    float currentRadius_ = 0;
    int stageIndex_ = 0;
    double nextShrinkAt_ = 0;
};
