// data/ui/shop.json through LoadShopData (its colour and skin names checked against the game's).
#include "fuzz_data.h"
#include "ui/shop/shop_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteDataFile(kShopFile, data, size);
    fuzz::Refuse([&] { LoadShopData(engine::Assets(fuzz::DataCopy())); });
    return 0;
}
