// data/ui/results.json through LoadResultsScreenSettings.
#include "content/results_screen.h"
#include "fuzz_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile(kResultsScreenFile, data, size);
    // The Assets object is temporary and made anew for each input, so none carries over between
    // runs.
    fuzz::Refuse([&] { LoadResultsScreenSettings(engine::Assets(fuzz::DataCopy())); });
    return 0;
}
