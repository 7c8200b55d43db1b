#include "crowd/character_inside_animation_controller.h"

#include <cstring>

#include "engine/world.h"

using State = CharacterInsideAnimationController::CharacterInsideAnimationState;

void CharacterInsideAnimationController::Start() {
    lastPos_ = GetTransform().Position();
}

void CharacterInsideAnimationController::Update() {
    UpdateMovementDirection();
}

void CharacterInsideAnimationController::UpdateMovementDirection() {
    engine::Vector3 position = GetTransform().Position();
    engine::Vector3 movement = position - lastPos_;
    if (movement.SqrMagnitude() < 1e-10f) {
        TryPlayingIdle();
        return;
    }
    TryPlayingRun();
    ChangeRotation(movement);
    lastPos_ = position;
}

void CharacterInsideAnimationController::TryPlayingIdle() {
    if (currentState_ == State::Idle) return;
    currentState_ = State::Idle;
    Play(AnimationState::Idle);
}

void CharacterInsideAnimationController::TryPlayingRun() {
    if (currentState_ == State::Run) return;
    currentState_ = State::Run;
    Play(AnimationState::Run);
}

void CharacterInsideAnimationController::TryPlayingAttack() {
    StopTask(attackingTask_);
    attackingTask_ = StartTask(TryChangingToAttackState());
}

engine::Task CharacterInsideAnimationController::TryChangingToAttackState() {
    // A member still walking to its fighting place finishes the walk first.
    co_await engine::WaitWhile([this] { return currentState_ == State::Run; });
    Play(AnimationState::Attack);
    currentState_ = State::Attack;
    isAttackStateStarted_ = true;
    SetEnabled(false);  // while attacking it turns only towards the enemy
    attackingTask_ = {};
}

void CharacterInsideAnimationController::DisableAttackState() {
    StopTask(attackingTask_);
    isAttackStateStarted_ = false;
    SetEnabled(true);
}

void CharacterInsideAnimationController::TryOverrideRotationStepForAttacking(engine::Vector3 direction) {
    if (isAttackStateStarted_) ChangeRotation(direction);
}

void CharacterInsideAnimationController::ChangeRotation(const engine::Vector3& direction) {
    const float sqr = direction.SqrMagnitude();
    if (sqr < 1e-10f) return;
    // Facing the way already: the steps of a walk differ in their last bits from frame to frame,
    // and turning by that much is work nobody sees. dot^2 >= cos^2 |d|^2 spares the square root.
    if (hasFacing_ && GetTransform().TurnStamp() == facingStamp_) {
        const float dot = engine::Vector3::Dot(direction, facing_);
        if (dot > 0 && dot * dot >= kFacingCos2 * sqr) return;
    }
    Turn(direction);
}

// Out of line: most frames end at the check above, which then costs no call.
void CharacterInsideAnimationController::Turn(const engine::Vector3& direction) {
    engine::Transform& transform = GetTransform();
    // Turning towards the same direction frame after frame (a fight's line) keeps its look
    // rotation. (Bits, not ==: -0 and 0 may look different ways.)
    if (!hasLookTarget_ || std::memcmp(&direction, &lookDirection_, sizeof direction) != 0) {
        lookDirection_ = direction;
        lookTarget_ = engine::Quaternion::LookRotation(direction, engine::Vector3::Up());
        hasLookTarget_ = true;
    }
    const float maxStep = kTurnDegreesPerSecond * engine::Time::DeltaTime();
    if (std::memcmp(&maxStep, &turnStep_.maxDegrees, sizeof maxStep) != 0)
        turnStep_ = engine::Quaternion::TurnStep::Of(maxStep);
    const engine::Quaternion turned =
        engine::Quaternion::TurnTowards(transform.Rotation(), lookTarget_, turnStep_);
    transform.SetRotation(turned);
    facing_ = turned * engine::Vector3::Forward();
    facingStamp_ = transform.TurnStamp();
    hasFacing_ = true;
}
