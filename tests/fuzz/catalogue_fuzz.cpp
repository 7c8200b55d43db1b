// data/levels/catalogue.json through LoadLevelsContainer, with the real level loader.
#include "content/level_builder.h"
#include "frame/game_config_loader.h"
#include "fuzz_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile("levels/catalogue.json", data, size);
    // Built outside Refuse, so a DataError thrown here would end the run; only one from the load
    // itself counts as a refusal.
    engine::Assets assets(fuzz::DataCopy());
    fuzz::Refuse([&] { LoadLevelsContainer(assets, "levels/catalogue.json", &LoadLevelTemplate); });
    return 0;
}
