// Chooses a member's idle, run or attack animation and turns it to face its way.
#pragma once

#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/math.h"

class CharacterInsideAnimationController : public engine::Behaviour {
public:
    enum class CharacterInsideAnimationState { Idle = 0, Run = 1, Attack = 2 };

    static constexpr float kCrossFadeSeconds = 0.08f;
    static constexpr float kTurnDegreesPerSecond = 600.0f;

    engine::Animator* animator = nullptr;  // the first among the object's children when not set

    void TryPlayingIdle();
    void TryPlayingRun();
    void TryPlayingAttack();
    void DisableAttackState();
    void TryOverrideRotationStepForAttacking(engine::Vector3 direction);

    CharacterInsideAnimationState CurrentState() const { return currentState_; }
    bool IsAttackStateStarted() const { return isAttackStateStarted_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Task TryChangingToAttackState();
    void UpdateMovementDirection();
    void ChangeRotation(engine::Vector3 direction);
    void CrossFade(const char* state);

    CharacterInsideAnimationState currentState_ = CharacterInsideAnimationState::Idle;
    engine::Vector3 lastPos_{};
    bool isAttackStateStarted_ = false;
    engine::TaskHandle attackingTask_{};
};
