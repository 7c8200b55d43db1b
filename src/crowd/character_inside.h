// One member of a crowd: its HP, whether it may still be picked for a merge, its moves and death.
// The crowd decides everything; the member only carries out the request.
#pragma once

#include <functional>

#include "crowd/color_scheme_name.h"
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/tween.h"

struct CharacterColorScheme;
class CharacterInsideAnimationController;
class CharacterInsideVFXController;

class CharacterInside : public engine::Behaviour {
public:
    static constexpr float kShrinkSeconds = 0.3f;

    // Set by the member template; the ones on the same object when not set.
    CharacterInsideAnimationController* animationController = nullptr;
    CharacterInsideVFXController* vfxController = nullptr;
    float targetPosDuration = 0.25f;
    float movingStepToTargetPosSpeed = 8.0f;

    int HP() const { return hp_; }
    void SetHP(int hp) { hp_ = hp; }
    bool CanBeUsed() const { return canBeUsed_; }
    bool IsDead() const { return isDead_; }
    bool IsInitiated() const { return isInitiated_; }

    engine::Vector3 LocalPosition() const { return GetTransform().LocalPosition(); }
    void SetLocalPosition(engine::Vector3 p) { GetTransform().SetLocalPosition(p); }

    void InitByRecruting();
    void InitByMerge();
    void SetCharacterColor(ColorSchemeName name);
    void SetCharacterColor(const CharacterColorScheme* scheme);
    void InitStartPosition(engine::Vector3 startPos);
    void InitStartPositionAndRotation(engine::Vector3 startPos, engine::Quaternion startRot);
    void Deactivate() { canBeUsed_ = false; }
    // OnCompleted runs exactly once, when the move ends or is cut short; never for a dead member.
    void SetNewLocalPosition(engine::Vector3 targetLocalPos, std::function<void()> OnCompleted);
    void MoveStepToTargetPos(engine::Vector3 targetPos);
    void TryChangeRotationForAttacking(engine::Vector3 direction);
    void ActivateAttack();
    void DeactivateAttack();
    void DestroyThis();
    void DestroyThisByMerge();

protected:
    void Awake() override;
    void Start() override;

private:
    void ResolveControllers();
    void DestroyLogic();

    bool isDead_ = false;
    bool canBeUsed_ = true;
    bool isInitiated_ = false;
    int hp_ = 1;
    engine::Tween movingTween_;
};
