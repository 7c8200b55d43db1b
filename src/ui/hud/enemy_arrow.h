// The threat arrow: on the player's group circle, at its radius, pointing to the nearest bot that
// is stronger than the player; hidden while there is none. Where the level's section does not ask
// for it the arrow removes itself.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/ui.h"

class Enemy;
class GroupCircle;
class Player;

class EnemyArrow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rootObj;        // the visible part
    engine::Ref<engine::Transform> arrowTransform;  // turned toward the bot (+x is forward)

    // The nearest live bot, on the ground plane, whose power is above the player's; null when none.
    static Enemy* FindTarget(const ::Player& player, const std::vector<Enemy*>& enemies);

    Enemy* Target() const { return target_.Get(); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void SetShown(bool shown);
    engine::Ref<Enemy> target_;
    engine::Ref<engine::Camera> camera_;
    engine::Ref<::Player> circleOf_;
    engine::Ref<GroupCircle> circle_;  // circleOf_'s group circle
    std::vector<Enemy*> enemies_;      // reused every frame
};
