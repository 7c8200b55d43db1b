// data/ui/hud.json through LoadHudLayout.
#include "content/gameplay_hud.h"
#include "fuzz_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile(kHudLayoutFile, data, size);
    fuzz::Refuse([&] { LoadHudLayout(engine::Assets(fuzz::DataCopy())); });
    // Accepted and refused inputs both return 0, so the fuzzer may keep either in its corpus.
    return 0;
}
