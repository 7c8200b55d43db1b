// data/crowd/skins.json through ReadSkins.
#include "crowd/crowd_data_loader.h"
#include "fuzz_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    // Parsing is inside Refuse too, so malformed JSON may be refused like bad skin data.
    fuzz::Refuse(
        [&] { ReadSkins(engine::JsonReader::Parse(fuzz::Text(data, size), "data/crowd/skins.json")); });
    return 0;
}
