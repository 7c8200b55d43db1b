// The one place that sets a crowd member's animator state. Members ask for idle, run or attack;
// at the level's end the winner's members cheer and everyone else's stop, and from then on the
// end pose stays whatever the member is asked. A member made by a merge pops first; a member lost
// falls and stays fallen. Every change is a cross-fade, longer for the end. The animator is only
// drawn: nothing here moves a member.
#pragma once

#include "engine/animator.h"
#include "engine/behaviour.h"

class BaseAnimationController : public engine::Behaviour {
public:
    enum class AnimationState { Idle = 0, Run = 1, Attack = 2, Cheer = 3, Stop = 4, Fall = 5, Merge = 6 };

    static constexpr float kCrossFadeSeconds = 0.15f;
    static constexpr float kLevelEndCrossFadeSeconds = 0.25f;

    engine::Animator* animator = nullptr;  // the first among the object's children when not set

    static const char* StateName(AnimationState state);

    // The level has ended: cheer (the winner's crowd) or stop.
    void PlayLevelEnd(bool cheer);
    // The member is lost: it falls, whatever it is asked afterwards.
    void PlayFall();
    // The member was just made by a merge: a short pop, then whatever it is asked.
    void PlayMergePop();

protected:
    void Awake() override;
    // Idle, run or attack; ignored once the end pose is on. False when nothing changed.
    bool Play(AnimationState state);

private:
    void CrossFade(AnimationState state, float seconds);

    AnimationState animatorState_ = AnimationState::Idle;
    bool levelEnded_ = false;
    bool fallen_ = false;
};
