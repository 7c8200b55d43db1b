// A bot: leads a rival crowd. Registers itself with the registry at creation, takes a random name
// and (on its first frame) a colour, and once gameplay starts runs one of three movement logics.
//
// The bot's sphere queries share one 30-entry buffer. Colliders in it are raw pointers, valid only
// in the frame of the query; each entry also keeps its object's id so an entry read in a later
// frame (the scan resumes after a chase) is checked for life before it is used.
#pragma once

#include <array>
#include <cstdint>

#include "arena/character_base.h"
#include "arena/enemy_movement_logic.h"
#include "engine/object_id.h"
#include "engine/physics.h"

class Player;

class Enemy : public CharacterBase {
public:
    static constexpr int kQueryBufferSize = 30;
    static constexpr float kScanRadius = 15;

    uint32_t layerMaskToScan = engine::kAllLayers;
    float movementSpeed = 2;
    float idleAndChasePlayerDistance = 10;
    float movementRadius = 2;
    EnemyMovementLogic movementLogic = EnemyMovementLogic::Default;

    float ChasingPlayerDistance() const { return chasingPlayerDistance_; }
    void SetChasingPlayerDistance(float d) { chasingPlayerDistance_ = d; }  // template authoring
    engine::Vector3 TargetPos() const { return targetPos_; }
    // The limited logic's current wander target.
    engine::Vector3 LimitedTarget() const { return limitedTarget_; }
    bool IsInitedColor() const { return isInitedColor_; }

    // Assigns the colour once; later calls do nothing.
    void InitColor(ColorSchemeName color);
    // The same with the registry's next bot colour (asked only when no colour was assigned yet).
    void InitColor();

    void DestroyThis() override;
    const std::string& NameTag() const override { return CharacterName(); }

protected:
    void Awake() override;
    void Start() override;
    void OnGameplayStart() override;
    // A lost level is the strongest bot's win.
    bool IsLevelWinner(bool isVictory) const override;

private:
    int Query(float radius);
    engine::Collider* Entry(int index) const;  // null when the entry's object is gone
    Player* PlayerOfEntry(int index) const;
    void UpdateTargetPos();
    bool IsAtTarget(engine::Vector3 target) const;
    void MoveTowards(engine::Vector3 target);
    bool IsFighting() const;
    float SafeZoneRadius() const;

    engine::Task ProcessMoving();
    engine::Task ProcessScanningForPlayer();
    engine::Task ProcessIdleAndScanningForPlayer();
    engine::Task ProcessLimitedMovement();
    engine::Task TryAddExtraPowerIfPlayerNumberOne();

    std::array<engine::Collider*, kQueryBufferSize> collidersCollection_{};
    std::array<engine::ObjectId, kQueryBufferSize> collidersIds_{};
    engine::Vector3 targetPos_{};
    engine::Vector3 limitedTarget_{};
    float chasingPlayerDistance_ = 12;
    bool isInitedColor_ = false;
    engine::TaskHandle updateTargetPosInvoke_{};
};
