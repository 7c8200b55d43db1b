// Crowd costs: a fight between two crowds of real power 10 000 from first touch to the kill (frame
// cost median and p99, the most members a crowd held), and one gain of 100 000 power including the
// merge cascade that follows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "crowd/characters_inside_controller.h"
#include "crowd/crowd_config.h"
#include "crowd/crowd_object.h"
#include "crowd/crowd_owner.h"
#include "crowd/member_template.h"
#include "engine/world.h"

namespace {

// Each benchmark builds a fresh world with the timer paused, installs the crowd config, spawns its
// crowds from one shared skin and steps frames through a FixedStepDriver. Power enters through
// AddCharacters, and Settle then runs frames until the world has no running tasks. The fight
// settles its crowds before timing and moves one onto the other, while the gain benchmark times
// the settling itself. The owner class supplies the crowd with a colour scheme and its power, and
// removes the crowd's object from the world when told to.
class BenchOwner : public engine::Behaviour, public CrowdOwner {
public:
    ColorSchemeName BaseColorSchemeName() const override { return ColorSchemeName::Red; }
    const ::CharacterColorScheme* CharacterColorScheme() const override { return nullptr; }
    // Read from the controller on each call, so there is no second copy to keep in step. The owner
    // is added to the object before BuildCrowdObject runs, hence the 0 while there is no
    // controller.
    int32_t CurrentPower() const override {
        auto* c = GetGameObject().GetComponent<CharactersInsideController>();
        return c ? c->RealPower() : 0;
    }
    void DestroyThis() override { GetWorld().Destroy(GetGameObject()); }
};

CharactersInsideContainerRef Skin() {
    auto c = std::make_shared<Velmora::CharactersInsideContainer>();
    float scale = 0.5f;
    // The scale grows after each template is made, so HP 1 gets 0.5, HP 5 gets 0.65 and HP 625
    // about 1.43.
    for (int hp : {1, 5, 25, 125, 625}) {
        MemberTemplateDesc d;
        d.hp = hp;
        d.scale = scale;
        scale *= 1.3f;
        c->charactersInside.push_back(MakeMemberTemplate(d));
    }
    return c;
}

CharactersInsideController& SpawnCrowd(engine::World& world, const CharactersInsideContainerRef& skin,
                                        engine::Vector3 at) {
    // The builder captures skin by reference, which holds because the template is instantiated
    // before this function returns. The returned controller belongs to the world, so the reference
    // lasts no longer than its object.
    engine::Template t("Crowd", [&](engine::GameObject& root) {
        root.AddComponent<BenchOwner>();
        CrowdObjectDesc desc;
        desc.skin = skin;
        BuildCrowdObject(root, desc);
    });
    return *world.Instantiate(t, at, engine::Quaternion::Identity()).GetComponent<CharactersInsideController>();
}

void UseBenchColours() {
    auto config = std::make_shared<CrowdConfig>();
    auto schemes = std::make_shared<CharacterColorSchemeContainer>();
    // The one scheme here carries the name BenchOwner returns; change both together.
    schemes->characterColorSchemes.push_back({ColorSchemeName::Red, {"Red", {1, 0, 0, 1}}, {1, 0, 0, 1}});
    config->characterColorSchemeContainer = schemes;
    config->groupCircleSettings.powerAndRadiuses = {{0, 2}, {20000, 4}};
    SetCrowdConfig(config);
}

// Stops at the first frame boundary without running tasks. The cap of 2000 frames keeps a task
// that never ends from hanging the benchmark. The driver must be the one made for this world.
void Settle(engine::World& world, engine::FixedStepDriver& driver) {
    for (int i = 0; i < 2000 && world.RunningTaskCount() > 0; ++i) driver.Frames(1);
}

// Takes a copy, so sorting leaves the caller's order alone. The index is p * n rounded down: 50
// values at 0.99 give 49.5, so index 49. The clamp matters at p = 1, where the index would be n.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void BM_FightOfTwoCrowdsOf10000(benchmark::State& state) {
    auto skin = Skin();
    // Filled across all iterations, so the median and p99 describe the pooled frames and not one
    // fight.
    std::vector<double> frames;
    size_t maxMembers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        engine::FixedStepDriver driver(world);
        UseBenchColours();
        auto& a = SpawnCrowd(world, skin, {0, 0, 0});
        auto& b = SpawnCrowd(world, skin, {100, 0, 0});
        driver.Frames(1);
        // A spawned crowd already has a power of 1, so 9999 more makes 10 000.
        a.AddCharacters(9999);
        b.AddCharacters(9999);
        Settle(world, driver);
        // Ids, not the references a and b, are used from here on, because a crowd's object can be
        // destroyed during the fight.
        engine::ObjectId ida = a.GetGameObject().Id(), idb = b.GetGameObject().Id();
        b.GetGameObject().GetTransform().SetPosition({3, 0, 0});  // the circles touch in the next frame
        state.ResumeTiming();
        // Ends with the first crowd to die, or after 7200 frames if neither does.
        for (int i = 0; i < 60 * 120 && world.IsAlive(ida) && world.IsAlive(idb); ++i) {
            auto t0 = std::chrono::steady_clock::now();
            driver.Frames(1);
            auto t1 = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            // Runs after t1, so the member count is not part of the frame time. Find is asked
            // again each frame because the frame just run may have removed a crowd.
            for (engine::ObjectId id : {ida, idb})
                if (auto* o = world.Find(id))
                    maxMembers = std::max(maxMembers,
                                          static_cast<size_t>(o->GetComponent<CharactersInsideController>()->CharactersCount()));
        }
    }
    state.counters["frame_median_ms"] = Percentile(frames, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
    state.counters["frames"] = static_cast<double>(frames.size()) / static_cast<double>(state.iterations());
    state.counters["max_members_per_crowd"] = static_cast<double>(maxMembers);
}
BENCHMARK(BM_FightOfTwoCrowdsOf10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GainOf100000WithMergeCascade(benchmark::State& state) {
    auto skin = Skin();
    size_t members = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        engine::FixedStepDriver driver(world);
        UseBenchColours();
        auto& c = SpawnCrowd(world, skin, {0, 0, 0});
        // The first frame after spawning is run before the timer resumes, so the gain starts from
        // a crowd already in play.
        driver.Frames(1);
        state.ResumeTiming();
        c.AddCharacters(100000);
        Settle(world, driver);  // every placement and merge to its end
        members = static_cast<size_t>(c.CharactersCount());
    }
    state.counters["members_after"] = static_cast<double>(members);
}
BENCHMARK(BM_GainOf100000WithMergeCascade)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
