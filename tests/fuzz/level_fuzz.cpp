// A level file through ReadLevelDescription, checked against the game's skins, then built.
#include "content/level_builder.h"
#include "crowd/crowd_data_loader.h"
#include "engine/world.h"
#include "fuzz_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto skins = LoadSkins(engine::Assets(fuzz::DataCopy()));
    fuzz::Quiet();
    fuzz::Refuse([&] {
        LevelDescription level = ReadLevelDescription(
            engine::JsonReader::Parse(fuzz::Text(data, size), "data/levels/x.json"), skins.get());
        // What was accepted must also build: the floor, borders and spawn points.
        engine::World world;
        engine::GameObject& root = world.CreateObject("Level");
        MakeLevelTemplate(level)->Build(root);
    });
    return 0;
}
