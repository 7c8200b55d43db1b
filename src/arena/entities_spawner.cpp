#include "arena/entities_spawner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arena/extensions.h"
#include "arena/level.h"
#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/health.h"
#include "engine/log.h"
#include "engine/random.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "persistence/player_account.h"

using engine::Vector3;

namespace {
constexpr int kFreePositionAttempts = 20;
constexpr float kFreeRadius = 1.0f;

int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

void EntitiesSpawner::Awake() {
    stageProgressManager_ = GameManager::StageProgressManager();
    if (settingsOverride) {
        spawnerSettings_ = *settingsOverride;
    } else if (const GameConfig* config = GameManager::GameConfig()) {
        spawnerSettings_ = config->spawnerSettings;
    }
    enemyPowers_ = spawnerSettings_.enemyPowers;
    if (spawnPoints_.empty())
        for (engine::Transform* child : GetTransform().Children()) spawnPoints_.emplace_back(child);
    if (StageManager* sm = GameManager::StageManager()) {
        sm->OnLevelEndEvent.AddListener(*this, [this](bool) { StopAllTasks(); });
        sm->OnGameplayStartEvent().AddListener(*this, [this] { OnGameplayStart(); });
    }
}

void EntitiesSpawner::Start() {
    Extensions::Shuffle(spawnPoints_);
    StageProgressManager* registry = stageProgressManager_.Get();
    Player* player = registry ? registry->Player() : nullptr;
    if (player && !spawnPoints_.empty() && spawnPoints_[0])
        player->GetTransform().SetPosition(spawnPoints_[0]->Position());
}

void EntitiesSpawner::OnGameplayStart() {
    if (StageProgressManager* registry = stageProgressManager_.Get()) registry->InitEnemyColorList();
    const int bots = spawnerSettings_.enemyCount - 1;
    if (bots > 0 && static_cast<size_t>(bots) < spawnPoints_.size()) {
        std::vector<Vector3> points;
        for (const auto& p : spawnPoints_) points.push_back(p ? p->Position() : Vector3{});
        StageProgressManager* registry = stageProgressManager_.Get();
        Player* player = registry ? registry->Player() : nullptr;
        Vector3 from = player ? player->Position() : points[0];
        std::vector<int32_t> powers;
        for (int i = 0; i < bots; ++i) powers.push_back(GetEnemyPower());
        for (const BotStart& s : PlanBotStarts(points, from, safeStartDistance, std::move(powers)))
            TrySpawnEnemyTemplate(s.point, s.power);
    } else {
        for (int i = 1; i < spawnerSettings_.enemyCount; ++i) TrySpawnEnemyTemplate(i);
    }
    for (int i = 0; i < spawnerSettings_.startNeutralCount; ++i) TrySpawnNeutralTemplate();
    StartTask(ProcessSpawningNeutrals());
}

engine::GameObject& EntitiesSpawner::SpawnTemplate(const engine::Template& t, Vector3 position) {
    float yaw = static_cast<float>(engine::Rng().Range(0, 360));
    return engine::Instantiate(t, position, engine::Quaternion::Euler(0, yaw, 0));
}

std::vector<EntitiesSpawner::BotStart> EntitiesSpawner::PlanBotStarts(const std::vector<Vector3>& points,
                                                                      Vector3 player, float safeDistance,
                                                                      std::vector<int32_t> powers) {
    const size_t bots = std::min(powers.size(), points.empty() ? 0 : points.size() - 1);
    auto distance = [&](size_t i) {
        Vector3 d = points[i] - player;
        return std::sqrt(d.x * d.x + d.z * d.z);
    };
    auto far = [&](size_t i) { return distance(i) >= safeDistance; };
    std::vector<size_t> chosen;
    for (size_t i = 1; i <= bots; ++i) chosen.push_back(i);
    size_t spare = bots + 1;
    for (size_t& c : chosen) {
        if (far(c)) continue;
        while (spare < points.size() && !far(spare)) ++spare;
        if (spare == points.size()) break;
        c = spare++;
    }
    // The near points that are left go to the weakest bots, the nearest to the weakest.
    std::vector<size_t> near;
    for (size_t k = 0; k < chosen.size(); ++k)
        if (!far(chosen[k])) near.push_back(k);
    std::stable_sort(near.begin(), near.end(),
                     [&](size_t a, size_t b) { return distance(chosen[a]) < distance(chosen[b]); });
    std::vector<size_t> byPower(bots);
    for (size_t k = 0; k < bots; ++k) byPower[k] = k;
    std::stable_sort(byPower.begin(), byPower.end(),
                     [&](size_t a, size_t b) { return powers[a] < powers[b]; });
    std::vector<int32_t> assigned(bots, 0);
    std::vector<bool> taken(bots, false);
    for (size_t n = 0; n < near.size(); ++n) {
        assigned[near[n]] = powers[byPower[n]];
        taken[byPower[n]] = true;
    }
    size_t next = 0;
    for (size_t k = 0; k < bots; ++k) {
        if (!far(chosen[k])) continue;
        while (taken[next]) ++next;
        assigned[k] = powers[next];
        taken[next] = true;
    }
    std::vector<BotStart> plan;
    for (size_t k = 0; k < bots; ++k) plan.push_back({static_cast<int>(chosen[k]), assigned[k]});
    return plan;
}

void EntitiesSpawner::TrySpawnEnemyTemplate(int index) {
    SpawnEnemyAt(index, nullptr);
}

void EntitiesSpawner::TrySpawnEnemyTemplate(int index, int32_t power) {
    SpawnEnemyAt(index, &power);
}

void EntitiesSpawner::SpawnEnemyAt(int index, const int32_t* plannedPower) {
    if (index < 0 || static_cast<size_t>(index) >= spawnPoints_.size()) {
        engine::Log::Error("Add child transforms to spawn enemies!!! - " + GetGameObject().Name());
        return;
    }
    engine::Transform* point = spawnPoints_[static_cast<size_t>(index)].Get();
    if (!point || !enemyTemplate) return;
    engine::GameObject& bot = SpawnTemplate(*enemyTemplate, point->Position());
    auto* crowd = bot.GetComponent<::CharactersInsideController>();
    if (!crowd) return;
    if (charactersInsideContainersData) {
        if (CharactersInsideContainerRef skin = charactersInsideContainersData->GetRandomContainer())
            crowd->ChangeCharactersInsideSkin(skin);
    }
    const int32_t power = plannedPower ? *plannedPower : GetEnemyPower();
    if (power > 0) crowd->Health().Regenerate(power);
}

int32_t EntitiesSpawner::GetEnemyPower() {
    if (enemyPowers_.empty()) return 0;
    int32_t maxBonus = std::max<int32_t>(spawnerSettings_.maxRandomAdditionalPower, 0);
    int64_t bonus = maxBonus == std::numeric_limits<int32_t>::max() ? engine::Rng().Range(0, maxBonus)
                                                                    : engine::Rng().Range(0, maxBonus + 1);
    int32_t level = 0;
    if (PlayerAccount* account = GameManager::PlayerAccount()) level = account->CurrentLevel().Value();
    int64_t power =
        static_cast<int64_t>(enemyPowers_.front()) + bonus + spawnerSettings_.GetEnemyPowerByLevel(level);
    enemyPowers_.erase(enemyPowers_.begin());
    return ClampToInt32(power);
}

float EntitiesSpawner::SpawnRadius() const {
    StageProgressManager* registry = stageProgressManager_.Get();
    float r = registry ? registry->SafeZoneRadius() : engine::kFloatMax;
    if (r < engine::kFloatMax) return r;  // a zone: pickups fall inside it, wherever its edge is
    // Without a zone the radius is the float maximum: keep pickups inside the arena's borders.
    Level* level = registry ? registry->Level() : nullptr;
    if (level) r = level->InscribedRadius();
    return r;
}

bool EntitiesSpawner::GetEmptyRandomPos(Vector3& out) {
    float r = SpawnRadius();
    engine::Physics& physics = GetWorld().GetPhysics();
    for (int attempt = 0; attempt < kFreePositionAttempts; ++attempt) {
        Vector3 u = engine::Rng().InsideUnitSphere();
        Vector3 candidate{u.x * r, 0, u.z * r};
        if (physics.OverlapSphere(candidate, kFreeRadius, scanBuffer_, 1, scanLayerMask) == 0) {
            out = candidate;
            return true;
        }
    }
    return false;
}

bool EntitiesSpawner::TrySpawnNeutralTemplate() {
    const engine::TemplateRef* t = &smallNeutralTemplate;
    if (engine::Rng().Value() <= spawnerSettings_.bigNeutralSpawnChance) {
        t = &bigNeutralTemplate;
    } else if (engine::Rng().Value() <= spawnerSettings_.middleNeutralSpawnChance) {
        t = &middleNeutralTemplate;
    }
    Vector3 place;
    if (!GetEmptyRandomPos(place)) return false;
    if (!*t) return false;
    SpawnTemplate(**t, place);
    return true;
}

engine::Task EntitiesSpawner::ProcessSpawningNeutrals() {
    for (;;) {
        for (int i = 0; i < spawnerSettings_.neutralCountToSpawnAtTick; ++i) TrySpawnNeutralTemplate();
        co_await engine::WaitForSeconds(spawnerSettings_.neutralSpawnTimer);
    }
}
