// A save.db of any bytes: opened the way the game opens it (integrity check, damaged files kept
// aside and what still reads recovered), then every key read back as its stored type.
#include <filesystem>

#include "engine/sqlite_storage.h"
#include "fuzz_data.h"

namespace {

template <typename Store>
void ReadAll(Store& store) {
    for (const std::string& key : store.Keys()) {
        store.TypeOf(key);
        store.GetInt(key);
        store.GetFloat(key);
        store.GetString(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const std::string dir = fuzz::DataCopy() + "/save";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fuzz::Quiet();
    std::ofstream(dir + "/save.db", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    auto storage = engine::SqliteStorage::Open(dir);
    ReadAll(storage->Settings());
    ReadAll(storage->Save());
    for (const std::string& key : storage->Save().Keys()) {
        storage->Save().GetBool(key);
        storage->Save().GetIntList(key);
    }
    storage->Settings().SetInt("Level", 1);
    return 0;
}
