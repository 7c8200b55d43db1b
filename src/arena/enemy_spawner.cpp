#include "arena/enemy_spawner.h"

#include "arena/enemy.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/health.h"

void EnemySpawner::Awake() {
    if (!enemyTemplate) return;
    engine::GameObject& bot = engine::Instantiate(*enemyTemplate, GetTransform().Position(),
                                                  engine::Quaternion::Identity(), &GetTransform());
    Enemy* enemy = bot.GetComponent<Enemy>();
    if (!enemy) return;
    enemy_ = enemy;
    enemy->InitColor(color);
    enemy->movementSpeed = movementSpeed;
    enemy->idleAndChasePlayerDistance = chasingPlayerDistance;
    enemy->movementRadius = movementRadius;
    enemy->movementLogic = movementLogic;
    if (auto* crowd = enemy->CharactersInsideController()) {
        if (charactersInsideContainersData) {
            if (CharactersInsideContainerRef container =
                    charactersInsideContainersData->GetTargetContainer(skin))
                crowd->ChangeCharactersInsideSkin(container);
        }
        if (startPower > 0) crowd->Health().Regenerate(startPower);
    }
}
