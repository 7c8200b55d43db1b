/*
 * Carries out a member's placement, moves, attack and death through tweens and two optional
 * controllers. A member is placed once, moved by tween or by frame steps, and finally shrunk to
 * nothing, after which its object is destroyed. Move callbacks report on completion and on kill
 * alike, so that crowd tasks counting moves aren't left waiting. Once isDead_ is set, moves, turns
 * and further destroy requests are ignored.
 */
#include "crowd/character_inside.h"

#include <memory>

#include "crowd/character_inside_animation_controller.h"
#include "crowd/character_inside_vfx_controller.h"
#include "engine/world.h"

void CharacterInside::Awake() {
    ResolveControllers();
}

// Called by the methods that use a controller, so they also work before Awake has run. Assigned
// controllers are kept, and a missing one is tolerated.
void CharacterInside::ResolveControllers() {
    if (!animationController)
        animationController = GetGameObject().GetComponent<CharacterInsideAnimationController>();
    if (!vfxController) vfxController = GetGameObject().GetComponent<CharacterInsideVFXController>();
}

// A member nobody placed before its first frame starts at the holder's origin.
void CharacterInside::Start() {
    InitStartPosition(engine::Vector3::Zero());
}

void CharacterInside::InitByRecruting() {
    ResolveControllers();
    if (vfxController) vfxController->InitByRecruting();
}

void CharacterInside::InitByMerge() {
    ResolveControllers();
    if (vfxController) vfxController->InitByMerge();
    if (animationController) animationController->PlayMergePop();
}

void CharacterInside::SetCharacterColor(ColorSchemeName name) {
    ResolveControllers();
    if (vfxController) vfxController->SetCharacterColor(name);
}

void CharacterInside::SetCharacterColor(const CharacterColorScheme* scheme) {
    ResolveControllers();
    if (vfxController) vfxController->SetCharacterColor(scheme);
}

void CharacterInside::InitStartPosition(engine::Vector3 startPos) {
    // The first placement wins, so Start can't reset a member that its crowd has already placed.
    if (isInitiated_) return;
    SetLocalPosition(startPos);
    isInitiated_ = true;
}

void CharacterInside::InitStartPositionAndRotation(engine::Vector3 startPos, engine::Quaternion startRot) {
    if (isInitiated_) return;
    SetLocalPosition(startPos);
    GetTransform().SetLocalRotation(startRot);
    isInitiated_ = true;
}

void CharacterInside::SetNewLocalPosition(engine::Vector3 targetLocalPos, std::function<void()> OnCompleted) {
    // OnCompleted is dropped here, so a caller that counts moves must check IsDead before
    // counting.
    if (isDead_) return;
    // Killing the old move runs its callback inside this call, which releases whoever waited for
    // it.
    if (movingTween_.IsActive() && movingTween_.IsPlaying()) movingTween_.Kill(false);
    movingTween_ = GetWorld().Tweens().LocalMove(GetTransform(), targetLocalPos, targetPosDuration);
    if (OnCompleted) {
        // Completion and kill both report, but a crowd's move counters must come down only once.
        auto once = std::make_shared<std::function<void()>>(std::move(OnCompleted));
        auto report = [once] {
            if (!*once) return;
            // Moved out and cleared before the call, so a second report, even one raised from
            // within fn, finds nothing to run.
            auto fn = std::move(*once);
            *once = nullptr;
            fn();
        };
        movingTween_.OnComplete(report).OnKill(report);
    }
}

void CharacterInside::MoveStepToTargetPos(engine::Vector3 targetPos) {
    // The shrink must be left running: killing it below would trigger its OnKill and remove the
    // object at once.
    if (isDead_) return;
    // A running tween would pull against the step; killing it also fires a pending move's
    // callback.
    GetWorld().Tweens().Kill(GetTransform(), false);
    // At speed 8 and a frame of 0.02 s the step is at most 0.16 units, and MoveTowards doesn't
    // pass the target. Meant to be called each frame.
    float maxStep = movingStepToTargetPosSpeed * engine::Time::DeltaTime();
    GetTransform().SetPosition(engine::Vector3::MoveTowards(GetTransform().Position(), targetPos, maxStep));
}

void CharacterInside::TryChangeRotationForAttacking(engine::Vector3 direction) {
    ResolveControllers();
    if (!isDead_ && animationController) animationController->TryOverrideRotationStepForAttacking(direction);
}

void CharacterInside::ActivateAttack() {
    ResolveControllers();
    if (animationController) animationController->TryPlayingAttack();
    if (vfxController) vfxController->ActivateAttackVFX();
}

void CharacterInside::DeactivateAttack() {
    ResolveControllers();
    if (animationController) animationController->DisableAttackState();
    if (vfxController) vfxController->DeactivateAttackVFX();
}

// The effect and the fall play while the shrink started by DestroyLogic is running.
void CharacterInside::DestroyThis() {
    if (isDead_) return;
    DestroyLogic();
    ResolveControllers();
    if (vfxController) vfxController->ProcessDestroyVFX();
    if (animationController) animationController->PlayFall();
}

// Shrinks without the loss effect or the fall, as the merged member takes over.
void CharacterInside::DestroyThisByMerge() {
    if (isDead_) return;
    DestroyLogic();
}

void CharacterInside::DestroyLogic() {
    canBeUsed_ = false;
    engine::World& world = GetWorld();
    // Must come before the shrink starts, since it kills the tweens on this transform. It also
    // lets an unfinished move report.
    world.Tweens().Kill(GetTransform(), false);
    // A weak handle, because the object may already be gone when the tween reports.
    engine::Ref<engine::GameObject> ref(&GetGameObject());
    // Also on kill: a shrink cut short must still remove the member.
    auto remove = [ref] {
        if (auto* o = ref.Get()) o->GetWorld().Destroy(*o);
    };
    world.Tweens()
        .Scale(GetTransform(), engine::Vector3::Zero(), kShrinkSeconds)
        .OnComplete(remove)
        .OnKill(remove);
    isDead_ = true;
}
