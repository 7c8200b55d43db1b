// build/throng: the window, headless runs and the support tools.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/options.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {

// An empty scene stepped at a fixed rate: the smallest proof that the engine runs.
int RunEmptyFrames(int frames) {
    engine::World world;
    world.RegisterScene("Empty", [](engine::World&) {});
    world.LoadSceneImmediate("Empty");
    engine::FixedStepDriver driver(world);
    driver.Frames(frames);
    std::printf("{\"frames\":%d,\"sim_seconds\":%.3f}\n", frames, world.Time().time);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "throng: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    engine::Log::InitDefault(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning, "");
    if (options.seed) engine::Rng().Seed(*options.seed);

    if (options.headless) {
        if (options.stages < 0) return RunEmptyFrames(options.frames < 0 ? 60 : options.frames);
    }
    std::fprintf(stderr, "throng: this build has no game loop yet for these options\n");
    return 1;
}
