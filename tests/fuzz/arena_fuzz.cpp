// data/arena.json through LoadArenaContent.
#include "content/arena_content.h"
#include "fuzz_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile(kArenaFile, data, size);
    // Only a DataError is swallowed here; any other exception escapes and ends the run.
    fuzz::Refuse([&] { LoadArenaContent(engine::Assets(fuzz::DataCopy())); });
    return 0;
}
