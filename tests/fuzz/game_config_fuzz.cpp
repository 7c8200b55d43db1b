// data/game_config.json through LoadGameConfig, with the catalogue and colour schemes it names (the
// levels themselves have their own target).
#include "frame/game_config_loader.h"
#include "fuzz_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile(kGameConfigFile, data, size);
    engine::Assets assets(fuzz::DataCopy());
    fuzz::Refuse([&] {
        LoadGameConfig(assets, [](const engine::Assets&, const std::string& path) {
            return std::make_shared<engine::Template>(path, [](engine::GameObject&) {});
        });
    });
    return 0;
}
