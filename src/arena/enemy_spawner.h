// A hand-placed bot: created with the level, as a child of this object, with fixed settings.
#pragma once

#include <cstdint>
#include <memory>

#include "arena/enemy_movement_logic.h"
#include "crowd/characters_inside_container.h"
#include "crowd/color_scheme_name.h"
#include "crowd/skin_name.h"
#include "engine/behaviour.h"
#include "engine/world.h"

class Enemy;

class EnemySpawner : public engine::Behaviour {
public:
    SkinName skin = SkinName::Soldier;
    ColorSchemeName color = ColorSchemeName::Blue;
    int32_t startPower = 0;
    float movementSpeed = 2;
    EnemyMovementLogic movementLogic = EnemyMovementLogic::Default;
    float chasingPlayerDistance = 10;  // becomes the bot's idleAndChasePlayerDistance
    float movementRadius = 3;
    bool showGizmo = true;  // editor marker only
    engine::TemplateRef enemyTemplate;
    std::shared_ptr<const CharactersInsideContainersData> charactersInsideContainersData;

    Enemy* SpawnedEnemy() const { return enemy_.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<Enemy> enemy_;
};
