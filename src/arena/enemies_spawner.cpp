#include "arena/enemies_spawner.h"

#include "arena/character_base.h"
#include "arena/stage_progress_manager.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "frame/game_manager.h"

void EnemiesSpawner::Start() {
    if (!spawnInSequence) return;
    if (StageProgressManager* registry = GameManager::StageProgressManager())
        registry->OnKilledEnemyEvent().AddListener(*this, [this](CharacterBase*) { TrySpawnEnemy(); });
    const auto& children = GetTransform().Children();
    for (size_t i = 1; i < children.size(); ++i) children[i]->GetGameObject().SetActive(false);
}

void EnemiesSpawner::TrySpawnEnemy() {
    if (currentNumber_ < INT32_MAX) ++currentNumber_;
    if (static_cast<size_t>(currentNumber_) >= GetTransform().ChildCount()) return;
    const int32_t index = currentNumber_;
    Invoke(
        [this, index] {
            engine::Transform* child = GetTransform().GetChild(static_cast<size_t>(index));
            if (!child) return;
            child->GetGameObject().SetActive(true);
            child->SetLocalScale(engine::Vector3::Zero());
            engine::Tween seq = GetWorld().Tweens().Sequence();
            seq.Append(GetWorld().Tweens().Scale(*child, maxUpScale, upScaleDuration));
            seq.Append(GetWorld().Tweens().Scale(*child, 1.0f, downScaleDuration));
        },
        delayBeforeSpawn);
}
