// data/crowd/color_schemes.json through ReadCharacterColorSchemes.
#include "crowd/crowd_data_loader.h"
#include "fuzz_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Needed here because this target never calls DataCopy, which silences the log for the targets
    // that use it.
    fuzz::Quiet();
    fuzz::Refuse([&] {
        ReadCharacterColorSchemes(
            engine::JsonReader::Parse(fuzz::Text(data, size), "data/crowd/color_schemes.json"));
    });
    return 0;
}
