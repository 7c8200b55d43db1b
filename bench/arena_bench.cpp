// Frame cost of a match against the size of the crowds: seven crowds (the player and six bots) share
// a total power of 10^2 to 10^7; bots wander, the player walks, the zone watches run, no one
// fights. Members come in templates of HP 1 to 625, so the member count grows far slower than the
// power; the per-member counter shows the frame cost following the members, not the power.
// BM_ArenaFight: the player's crowd of that power against one bot of 4/5 of it, from the touch to
// the bot's end (fight_us per frame), then two seconds of the winner regrouping (settle_us).
#include <benchmark/benchmark.h>

#include <chrono>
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

// The player at (0, 0, -60) with `playerPower`, `bots` bots around the origin with `botPower` each.
std::unique_ptr<Arena> BuildArena(int playerPower, int bots, int botPower) {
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
    arena->player->CharactersInsideController()->AddCharacters(playerPower - 1);
    for (int i = 0; i < bots; ++i) {
        float a = static_cast<float>(i) * 2 * engine::kPi / static_cast<float>(bots);
        engine::GameObject& bot = world.Instantiate(*c.enemyTemplate, {60 * std::sin(a), 0, 60 * std::cos(a)},
                                                    engine::Quaternion::Identity());
        Enemy* e = bot.GetComponent<Enemy>();
        e->movementLogic = EnemyMovementLogic::LimitedMovement;
        e->movementRadius = 6;
        e->CharactersInsideController()->AddCharacters(botPower - 1);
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
    const int each = static_cast<int>(state.range(0)) / kCrowds;
    std::unique_ptr<Arena> arena = BuildArena(each, kCrowds - 1, each);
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
BENCHMARK(BM_ArenaFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMicrosecond);

void BM_ArenaFight(benchmark::State& state) {
    engine::Storage::Install(std::make_unique<engine::MemoryStorage>());
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    const int power = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    double fightUs = 0, settleUs = 0;
    int fightFrames = 0, settleFrames = 0, members = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Arena> arena = BuildArena(power, 1, power / 5 * 4);
        engine::World& world = arena->world;
        GameManager::StageProgressManager()->SetJoystickDirection({0, 0});
        members = CountMembers(world);
        Enemy* bot = nullptr;
        world.ForEachBehaviour([&bot](engine::Behaviour& b) {
            if (auto* e = dynamic_cast<Enemy*>(&b)) bot = e;
        });
        engine::ObjectId botId = bot->GetGameObject().Id();
        bot->movementRadius = 0;
        engine::Vector3 at = arena->player->GetTransform().Position();
        bot->GetTransform().SetPosition(at + engine::Vector3{0, 0, 4});
        state.ResumeTiming();
        engine::FixedStepDriver driver(world);
        auto t0 = Clock::now();
        for (int i = 0; i < 60 * 120 && world.IsAlive(botId); ++i, ++fightFrames) driver.Frames(1);
        auto t1 = Clock::now();
        driver.Frames(120);
        settleFrames += 120;
        auto t2 = Clock::now();
        fightUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        settleUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
        state.PauseTiming();
        arena.reset();
        state.ResumeTiming();
    }
    state.counters["members"] = members;
    state.counters["fight_frames"] = fightFrames / static_cast<double>(state.iterations());
    state.counters["fight_us"] = fightFrames ? fightUs / fightFrames : 0;
    state.counters["settle_us"] = settleFrames ? settleUs / settleFrames : 0;
    engine::Storage::Close();
}
BENCHMARK(BM_ArenaFight)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same small match with every frame recorded as a replay: the difference to BM_ArenaFrame/100
// is what recording costs a frame (the stick code and the pointer's edges).
void BM_ArenaFrameRecorded(benchmark::State& state) {
    engine::Storage::Install(std::make_unique<engine::MemoryStorage>());
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    const int each = static_cast<int>(state.range(0)) / kCrowds;
    std::unique_ptr<Arena> arena = BuildArena(each, kCrowds - 1, each);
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
