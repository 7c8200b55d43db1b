// data/ads.json through LoadAdNetworkSettings.
#include "fuzz_data.h"
#include "services/ad_network_settings_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The file is truncated on every run, so no bytes of a longer earlier input remain.
    fuzz::WriteDataFile(kAdNetworkSettingsFile, data, size);
    fuzz::Refuse([&] { LoadAdNetworkSettings(engine::Assets(fuzz::DataCopy())); });
    return 0;
}
