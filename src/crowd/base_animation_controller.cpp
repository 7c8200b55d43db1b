/*
 * Cross-fades an animator between named states, guarded by two one-way flags. Ordinary requests
 * pass through Play and are refused once either flag is set. The end pose outranks them, and a
 * fall outranks the end pose. Each accepted request ends in CrossFade, which records the state
 * even when there is no animator.
 */
#include "crowd/base_animation_controller.h"

#include "engine/game_object.h"

const char* BaseAnimationController::StateName(AnimationState state) {
    switch (state) {
        case AnimationState::Run:
            return "Run";
        case AnimationState::Attack:
            return "Attack";
        case AnimationState::Cheer:
            return "Cheer";
        case AnimationState::Stop:
            return "Stop";
        case AnimationState::Fall:
            return "Fall";
        case AnimationState::Merge:
            return "Merge";
        case AnimationState::Idle:
        default:
            return "Idle";
    }
}

void BaseAnimationController::Awake() {
    if (!animator) animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
}

bool BaseAnimationController::Play(AnimationState state) {
    if (levelEnded_ || fallen_ || state == AnimationState::Cheer || state == AnimationState::Stop ||
        state == AnimationState::Fall || state == AnimationState::Merge)
        return false;
    CrossFade(state, kCrossFadeSeconds);
    return true;
}

void BaseAnimationController::PlayLevelEnd(bool cheer) {
    const AnimationState pose = cheer ? AnimationState::Cheer : AnimationState::Stop;
    // Repeating the same pose doesn't restart its fade, but a switch between cheer and stop still
    // goes through.
    if (fallen_ || (levelEnded_ && animatorState_ == pose)) return;
    levelEnded_ = true;
    CrossFade(pose, kLevelEndCrossFadeSeconds);
}

void BaseAnimationController::PlayFall() {
    if (fallen_) return;
    fallen_ = true;
    CrossFade(AnimationState::Fall, kCrossFadeSeconds);
}

void BaseAnimationController::PlayMergePop() {
    if (levelEnded_ || fallen_) return;
    // No flag is set here, so the next accepted Play simply replaces the pop.
    CrossFade(AnimationState::Merge, 0.05f);
}

void BaseAnimationController::CrossFade(AnimationState state, float seconds) {
    animatorState_ = state;
    if (animator) animator->CrossFade(StateName(state), seconds);
}
