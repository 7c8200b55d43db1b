#include "ui/hud/u_enemy_pointer_controller.h"

#include "arena/enemy.h"
#include "arena/stage_progress_manager.h"
#include "frame/game_manager.h"
#include "ui/hud/u_enemy_pointer.h"

void UEnemyPointerController::Start() {
    StageProgressManager* registry = GameManager::StageProgressManager();
    if (!registry) return;  // no match running (menus, tools): no bots to point at
    // Subscribe first, then catch up, so a bot registered in between cannot be missed.
    registry->OnEnemyAddedEvent().AddListener(*this, [this](Enemy* enemy) { SpawnEnemyPointer(enemy); });
    // A copy: a pointer's creation must not be able to disturb the walk over the registry.
    const std::vector<engine::Ref<Enemy>> enemies = registry->Enemies();
    for (const engine::Ref<Enemy>& enemy : enemies)
        if (Enemy* e = enemy.Get()) SpawnEnemyPointer(e);
}

void UEnemyPointerController::SpawnEnemyPointer(Enemy* target) {
    if (!target || !enemyPointerTemplate) return;
    engine::GameObject& pointer = GetWorld().Instantiate(*enemyPointerTemplate, &GetTransform());
    if (auto* p = pointer.GetComponent<UEnemyPointer>()) p->Init(target);
}
