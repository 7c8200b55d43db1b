// data/arena_looks.json through LoadArenaLooks; what was accepted must also dress a level.
#include "content/arena_looks.h"
#include "content/level_builder.h"
#include "fuzz_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the level is read once and reused by every later input; it stays outside Refuse
    // because its file is not fuzzed.
    static const engine::TemplateRef level =
        LoadLevelTemplate(engine::Assets(fuzz::DataCopy()), "levels/test_level.json");
    fuzz::WriteDataFile(kArenaLooksFile, data, size);
    fuzz::Refuse([&] {
        std::shared_ptr<const ArenaLooks> looks = LoadArenaLooks(engine::Assets(fuzz::DataCopy()));
        // A null result means there are no looks to apply.
        if (!looks) return;
        for (const auto& [name, look] : looks->sections) {
            // A new world for each section, so one look is never applied over another.
            engine::World world;
            engine::GameObject& root = world.CreateObject("Level");
            level->Build(root);
            ApplyArenaLook(root, name, {40, 40}, look);
        }
    });
    return 0;
}
