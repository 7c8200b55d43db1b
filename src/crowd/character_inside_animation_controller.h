// Chooses a member's idle, run or attack animation and turns it to face its way; the base class
// sets the animator (and holds the level-end pose).
#pragma once

#include "crowd/base_animation_controller.h"
#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/math.h"

class CharacterInsideAnimationController : public BaseAnimationController {
public:
    enum class CharacterInsideAnimationState { Idle = 0, Run = 1, Attack = 2 };

    static constexpr float kTurnDegreesPerSecond = 600.0f;

    void TryPlayingIdle();
    void TryPlayingRun();
    void TryPlayingAttack();
    void DisableAttackState();
    void TryOverrideRotationStepForAttacking(engine::Vector3 direction);

    CharacterInsideAnimationState CurrentState() const { return currentState_; }
    bool IsAttackStateStarted() const { return isAttackStateStarted_; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Task TryChangingToAttackState();
    void UpdateMovementDirection();
    void ChangeRotation(engine::Vector3 direction);

    CharacterInsideAnimationState currentState_ = CharacterInsideAnimationState::Idle;
    engine::Vector3 lastPos_{};
    bool isAttackStateStarted_ = false;
    engine::TaskHandle attackingTask_{};
    // The last direction turned towards and its look rotation.
    engine::Vector3 lookDirection_{};
    engine::Quaternion lookTarget_{};
    bool hasLookTarget_ = false;
    // The last turn's inputs and result: the same inputs give the same bits, so a member that
    // has finished turning towards a steady direction does no rotation work at all.
    struct Turn {
        const engine::Transform* parent = nullptr;
        engine::Quaternion parentRotation{};
        engine::Quaternion from{};
        engine::Quaternion target{};
        float maxStep = 0;
        engine::Quaternion result{};
    };
    static bool SameInputs(const Turn& a, const Turn& b);
    static bool Same(const engine::Quaternion& a, const engine::Quaternion& b);
    Turn lastTurn_{};
    bool hasLastTurn_ = false;
};
