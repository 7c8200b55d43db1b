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

void CharacterInsideAnimationController::ChangeRotation(engine::Vector3 direction) {
    if (direction.SqrMagnitude() < 1e-10f) return;
    // A crowd's members often step the same way frame after frame: the same bits give the same
    // rotation, so it is kept. (Bits, not ==: -0 and 0 may look different ways.)
    if (!hasLookTarget_ || std::memcmp(&direction, &lookDirection_, sizeof direction) != 0) {
        lookDirection_ = direction;
        lookTarget_ = engine::Quaternion::LookRotation(direction, engine::Vector3::Up());
        hasLookTarget_ = true;
    }
    engine::Transform& transform = GetTransform();
    Turn turn;
    turn.parent = transform.Parent();
    if (turn.parent) turn.parentRotation = turn.parent->Rotation();
    turn.from = transform.LocalRotation();
    turn.target = lookTarget_;
    turn.maxStep = kTurnDegreesPerSecond * engine::Time::DeltaTime();
    if (hasLastTurn_ && SameInputs(turn, lastTurn_)) {
        if (!Same(turn.from, lastTurn_.result)) transform.SetLocalRotation(lastTurn_.result);
        return;
    }
    transform.SetRotation(engine::Quaternion::RotateTowards(transform.Rotation(), turn.target, turn.maxStep));
    turn.result = transform.LocalRotation();
    lastTurn_ = turn;
    hasLastTurn_ = true;
}

bool CharacterInsideAnimationController::SameInputs(const Turn& a, const Turn& b) {
    return a.parent == b.parent && Same(a.parentRotation, b.parentRotation) && Same(a.from, b.from) &&
           Same(a.target, b.target) && std::memcmp(&a.maxStep, &b.maxStep, sizeof a.maxStep) == 0;
}

bool CharacterInsideAnimationController::Same(const engine::Quaternion& a, const engine::Quaternion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
