// Frame cost of a match against the size of the crowds: seven crowds (the player and six bots) share
// a total power of 10^2, 10^4 or 10^6; bots wander, the player walks, the zone watches run, no one
// fights. Members come in templates of HP 1 to 625, so the member count grows far slower than the
// power; the per-member counter shows the frame cost following the members, not the power.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "app/match_replay.h"
#include "arena/enemy.h"
#include "arena/joystick_code.h"
#include "arena/level.h"
#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "content/arena_content.h"
#include "content/level_builder.h"
#include "content/main_scene.h"
#include "crowd/character_inside.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/crowd_object.h"
#include "crowd/layers.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/memory_storage.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

namespace {

constexpr int kCrowds = 7;

struct Arena {
    engine::World world;
    std::shared_ptr<GameConfig> config;
    std::shared_ptr<const ArenaContent> content;
    Player* player = nullptr;
};

int CountMembers(engine::World& world) {
    int n = 0;
    world.ForEachBehaviour([&n](engine::Behaviour& b) {
        if (dynamic_cast<CharacterInside*>(&b)) ++n;
    });
    return n;
}

std::unique_ptr<Arena> BuildArena(int totalPower) {
    engine::Assets assets(LocateAssets());
    auto data = LoadGameData(assets);
    auto arena = std::make_unique<Arena>();
    arena->content = ArenaContentFor(assets);
    auto config = std::make_shared<GameConfig>(*data->gameConfig);
    arena->config = config;
    engine::World& world = arena->world;
    SetUpCrowdLayerCollisions(world.GetPhysics());
    world.RegisterScene(StageManager::kMainSceneName, [config](engine::World& w) {
        engine::GameObject& level = w.CreateObject("Level");
        level.SetActive(false);
        level.AddComponent<Level>().SetArenaSize({200, 200});
        engine::Template gm("GameManager", [&](engine::GameObject& root) {
            auto& manager = root.AddComponent<GameManager>();
            manager.stageServices = MatchStageServices();
            manager.gameConfig = config;
            manager.SpawnLevelsFromContainer = false;
            manager.testLevel = &level;
        });
        w.Instantiate(gm);
    });
    world.LoadSceneImmediate(StageManager::kMainSceneName);
    GameManager::StageProgressManager()->UpdateSafeZoneRadius(90);

    const int each = totalPower / kCrowds;
    const ArenaContent& c = *arena->content;
    engine::Template playerTemplate("Player", [&c](engine::GameObject& root) {
        auto& p = root.AddComponent<Player>();
        p.charactersInsideContainersData = c.skins;
        CrowdObjectDesc desc;
        desc.skin = c.skins->charactersInsideContainers[0];
        desc.owner = &p;
        BuildCrowdObject(root, desc);
    });
    arena->player =
        world.Instantiate(playerTemplate, {0, 0, -60}, engine::Quaternion::Identity()).GetComponent<Player>();
    arena->player->CharactersInsideController()->AddCharacters(each - 1);
    for (int i = 0; i < kCrowds - 1; ++i) {
        float a = static_cast<float>(i) * 2 * engine::kPi / (kCrowds - 1);
        engine::GameObject& bot = world.Instantiate(*c.enemyTemplate, {60 * std::sin(a), 0, 60 * std::cos(a)},
                                                    engine::Quaternion::Identity());
        Enemy* e = bot.GetComponent<Enemy>();
        e->movementLogic = EnemyMovementLogic::LimitedMovement;
        e->movementRadius = 6;
        e->CharactersInsideController()->AddCharacters(each - 1);
    }
    engine::FixedStepDriver driver(world);
    driver.Frames(600);  // spawns, merges and placements settle
    GameManager::StageManager()->StartGameplay();
    GameManager::StageProgressManager()->SetJoystickDirection({0.7f, 0.7f});
    driver.Frames(60);
    return arena;
}

void BM_ArenaFrame(benchmark::State& state) {
    engine::Storage::Install(std::make_unique<engine::MemoryStorage>());
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    std::unique_ptr<Arena> arena = BuildArena(static_cast<int>(state.range(0)));
    engine::World& world = arena->world;
    const int members = CountMembers(world);
    int frame = 0;
    for (auto _ : state) {
        // Walk back and forth so the player never reaches a wall.
        if (++frame % 240 == 0) {
            auto* registry = GameManager::StageProgressManager();
            registry->SetJoystickDirection(registry->JoystickDirection() * -1.0f);
        }
        world.Step(1.0f / 60.0f);
    }
    state.counters["members"] = members;
    state.counters["ns_per_member"] =
        benchmark::Counter(static_cast<double>(members),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    arena.reset();
    engine::Storage::Close();
}
BENCHMARK(BM_ArenaFrame)->Arg(100)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The same small match with every frame recorded as a replay: the difference to BM_ArenaFrame/100
// is what recording costs a frame (the stick code and the pointer's edges).
void BM_ArenaFrameRecorded(benchmark::State& state) {
    engine::Storage::Install(std::make_unique<engine::MemoryStorage>());
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    std::unique_ptr<Arena> arena = BuildArena(static_cast<int>(state.range(0)));
    engine::World& world = arena->world;
    MatchRecorder recorder;
    recorder.Begin(world, 1, 0, 1);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 240 == 0) {
            auto* registry = GameManager::StageProgressManager();
            registry->SetJoystickDirection(registry->JoystickDirection() * -1.0f);
        }
        recorder.BeforeStep(world);
        world.Step(1.0f / 60.0f);
        recorder.AfterStep();
    }
    arena.reset();
    engine::Storage::Close();
}
BENCHMARK(BM_ArenaFrameRecorded)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Rounding the stick to its code, once per change of direction (the autopilot turns every third frame).
void BM_JoystickEncode(benchmark::State& state) {
    float a = 0;
    for (auto _ : state) {
        a += 0.01f;
        benchmark::DoNotOptimize(joystick_code::Encode({std::cos(a), std::sin(a)}));
    }
}
BENCHMARK(BM_JoystickEncode);
