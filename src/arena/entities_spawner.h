// Fills the arena: places the player on a random spawn point, and when gameplay starts spawns the
// level's bots (powers growing with the level number), scatters the starting pickups and keeps
// dropping new ones until the level ends. Spawn points are the spawner's children; point 0 is the
// player's after the shuffle, points 1 to enemyCount-1 the bots'.
//
// Fair starts: a bot point nearer the player than safeStartDistance is swapped for a spare point
// beyond it; when the level has too few far points, the weakest bots take the near ones, the
// weakest nearest.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "crowd/characters_inside_container.h"
#include "engine/behaviour.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "frame/arena_settings.h"

class StageProgressManager;

class EntitiesSpawner : public engine::Behaviour {
public:
    using SpawnerSettings = ::SpawnerSettings;

    uint32_t scanLayerMask = engine::kAllLayers;  // a pickup needs 1 unit free of these
    engine::TemplateRef enemyTemplate;
    std::shared_ptr<const CharactersInsideContainersData> charactersInsideContainersData;
    engine::TemplateRef smallNeutralTemplate;
    engine::TemplateRef middleNeutralTemplate;
    engine::TemplateRef bigNeutralTemplate;
    // Set before creation to override GameConfig's record (tests).
    std::shared_ptr<const SpawnerSettings> settingsOverride;
    float safeStartDistance = 0;  // no bot starts closer to the player while the points allow

    // Spawn point index for each bot, in the order the bots are spawned (their powers drawn in
    // that order): points 1 to botCount, far ones kept, near ones replaced as described above.
    struct BotStart {
        int point = 0;
        int32_t power = 0;
    };
    static std::vector<BotStart> PlanBotStarts(const std::vector<engine::Vector3>& points,
                                               engine::Vector3 player, float safeDistance,
                                               std::vector<int32_t> powers);

    const std::vector<int32_t>& EnemyPowers() const { return enemyPowers_; }
    const std::vector<engine::Ref<engine::Transform>>& SpawnCharactersTransforms() const {
        return spawnPoints_;
    }

    // Drawn power of the next bot; uses up the front of the power list.
    int32_t GetEnemyPower();
    // One bot at spawn point i (logs an error when there is no such point).
    void TrySpawnEnemyTemplate(int index);
    void TrySpawnEnemyTemplate(int index, int32_t power);
    // One pickup at a free random place inside the zone; false when none was found.
    bool TrySpawnNeutralTemplate();
    // A free point on the ground inside the current zone, or false after 20 occupied tries.
    bool GetEmptyRandomPos(engine::Vector3& out);

protected:
    void Awake() override;
    void Start() override;

private:
    void OnGameplayStart();
    engine::Task ProcessSpawningNeutrals();
    float SpawnRadius() const;
    void SpawnEnemyAt(int index, const int32_t* plannedPower);  // null: draw the power
    engine::GameObject& SpawnTemplate(const engine::Template& t, engine::Vector3 position);

    engine::Ref<StageProgressManager> stageProgressManager_;
    SpawnerSettings spawnerSettings_;
    std::vector<int32_t> enemyPowers_;
    std::vector<engine::Ref<engine::Transform>> spawnPoints_;
    engine::Collider* scanBuffer_[1] = {};
};
