// The renderer on a stand-in match of seven crowds, offscreen (Mesa llvmpipe). Run a Release build:
//   build/bench/render_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// own_ms is the renderer's own CPU work per frame (reading the scene, picking every member's clip
// frames, filling the instance buffers); the wall time adds the software driver's vertex work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/model.h"
#include "engine/world.h"
#include "platform/desktop/gl_window.h"
#include "render/scene_renderer.h"
#include "render/stand_in_match.h"
#include "render/ui_atlas.h"

namespace {

void BM_RenderMatch(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    engine::Assets assets(engine::Assets::Locate(THRONG_BENCH_DATA_DIR));
    for (const char* name : {"plain", "ranger", "sprout", "shade", "tumble", "lanky"})
        engine::ModelLibrary::Shared().Load(assets, name);
    desktop::WindowConfig config;
    config.width = 540;
    config.height = 960;
    config.offscreen = true;
    config.resizable = false;
    std::string error;
    auto window = desktop::GlWindow::Create(config, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    render::SceneRenderer renderer;
    if (!renderer.Init(render::kDefaultFontPath)) {
        state.SkipWithError("no renderer");
        return;
    }
    engine::World world;
    world.SetScreenSize(540, 960);
    render::BuildShowcaseScene(world, {7, members / 7, 100, true});
    engine::FixedStepDriver driver(world);
    double own = 0;
    for (auto _ : state) {
        driver.Frames(1);
        renderer.Render(world, 540, 960);
        own += renderer.Stats().sceneMs;
    }
    state.counters["own_ms"] = own / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.Stats().triangles);
    state.counters["figures"] = renderer.Stats().figures;
}
BENCHMARK(BM_RenderMatch)->Arg(70)->Arg(1001)->Arg(7000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
