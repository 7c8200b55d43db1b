// A replay file of any bytes: decoded as --replay decodes it, then its state blocks read the way a
// playback reads them (the stored values into memory, the ad network's state). What decodes must
// encode and decode again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/match_replay.h"
#include "engine/memory_storage.h"
#include "engine/replay.h"
#include "engine/storage_snapshot.h"
#include "fuzz_data.h"
#include "services/ad_network.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::Replay replay;
    if (engine::DecodeReplay(bytes, replay) != engine::ReplayError::None) return 0;
    // Compared as bytes: a clock of NaNs is equal to itself only so.
    const std::string encoded = engine::EncodeReplay(replay);
    engine::Replay again;
    if (engine::DecodeReplay(encoded, again) != engine::ReplayError::None ||
        engine::EncodeReplay(again) != encoded)
        std::abort();
    if (const std::string* stored = replay.State(kReplayStorageState)) {
        engine::MemoryStorage storage;
        engine::RestoreStorage(*stored, storage.Settings(), storage.Save());
    }
    if (const std::string* ads = replay.State(kReplayAdsState)) {
        AdNetwork network{AdNetworkSettings()};
        network.LoadState(*ads);
    }
    return 0;
}
