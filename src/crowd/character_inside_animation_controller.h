// Chooses a member's idle, run or attack animation and turns it to face its way; the base class
// sets the animator (and holds the level-end pose).
#pragma once

#include <cstdint>

#include "crowd/base_animation_controller.h"
#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/math.h"

class CharacterInsideAnimationController : public BaseAnimationController {
public:
    enum class CharacterInsideAnimationState { Idle = 0, Run = 1, Attack = 2 };

    static constexpr float kTurnDegreesPerSecond = 600.0f;
    // A member whose forward is this close to its way keeps its rotation: the squared cosine of
    // 0.16 degrees, the turn below which Quaternion::Angle reads 0 and RotateTowards snaps.
    static constexpr float kFacingCos2 = 1.0f - 8e-6f;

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
    // By reference: a Vector3 by value goes through the stack in a way that stalls the load after it.
    void ChangeRotation(const engine::Vector3& direction);
    void Turn(const engine::Vector3& direction);

    // What every frame reads comes first, close together: fewer cache lines per member.
    CharacterInsideAnimationState currentState_ = CharacterInsideAnimationState::Idle;
    engine::Vector3 lastPos_{};
    // The forward the last turn left, good while the world rotation stays (the stamp): a member
    // already facing its way within kFacingCos2 does no rotation work at all.
    engine::Vector3 facing_{};
    bool hasFacing_ = false;
    uint64_t facingStamp_ = 0;
    bool isAttackStateStarted_ = false;
    engine::TaskHandle attackingTask_{};
    // The last direction turned towards and its look rotation.
    engine::Vector3 lookDirection_{};
    engine::Quaternion lookTarget_{};
    bool hasLookTarget_ = false;
    engine::Quaternion::TurnStep turnStep_{};  // for the frame's step, which a fixed step never changes
};
