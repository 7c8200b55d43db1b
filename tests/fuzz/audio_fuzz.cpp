// data/audio.json through LoadSoundTable.
#include "frame/sound_events.h"
#include "fuzz_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile(kAudioFile, data, size);
    // The loaded table is dropped at once; only the loading is under test.
    fuzz::Refuse([&] { LoadSoundTable(engine::Assets(fuzz::DataCopy())); });
    return 0;
}
