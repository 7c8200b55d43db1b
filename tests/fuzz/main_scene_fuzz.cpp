// data/main_scene.json through LoadMainSceneSettings.
#include "content/main_scene.h"
#include "fuzz_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Written before the load, which would otherwise see the previous input or the original file.
    fuzz::WriteDataFile(kMainSceneSettingsFile, data, size);
    fuzz::Refuse([&] { LoadMainSceneSettings(engine::Assets(fuzz::DataCopy())); });
    return 0;
}
