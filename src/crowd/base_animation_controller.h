// The one place that sets a crowd member's animator state. Members ask for idle, run or attack;
// at the level's end the winner's members cheer and everyone else's stop, and from then on the
// end pose stays whatever the member is asked. Every change is a cross-fade, longer for the end.
#pragma once

#include "engine/animator.h"
#include "engine/behaviour.h"

class BaseAnimationController : public engine::Behaviour {
public:
    enum class AnimationState { Idle = 0, Run = 1, Attack = 2, Cheer = 3, Stop = 4 };

    static constexpr float kCrossFadeSeconds = 0.08f;
    static constexpr float kLevelEndCrossFadeSeconds = 0.25f;

    engine::Animator* animator = nullptr;  // the first among the object's children when not set

    static const char* StateName(AnimationState state);

    // The level has ended: cheer (the winner's crowd) or stop.
    void PlayLevelEnd(bool cheer);

protected:
    void Awake() override;
    // Idle, run or attack; ignored once the end pose is on. False when nothing changed.
    bool Play(AnimationState state);

private:
    void CrossFade(AnimationState state, float seconds);

    AnimationState animatorState_ = AnimationState::Idle;
    bool levelEnded_ = false;
};
