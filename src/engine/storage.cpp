/*
 * Keeps the process's one backend in a function-local static and forwards both store accessors to
 * it. Open, Install and Close replace or drop that backend, and an access that finds none puts a
 * memory backend in its place. A store reference comes from the backend current at the time of the
 * call, so fetch it again after any of those three.
 */
#include "engine/storage.h"

#include "engine/log.h"
#include "engine/memory_storage.h"
#include "engine/sqlite_storage.h"

namespace engine {
namespace {

std::unique_ptr<StorageBackend>& Current() {
    static std::unique_ptr<StorageBackend> current;
    return current;
}

StorageBackend& Backend() {
    auto& current = Current();
    // Also reached after Close(). The fallback stays installed, so the warning is not repeated on
    // each access.
    if (!current) {
        Log::Warning("storage used before it was opened; this session's progress is kept in memory only");
        current = std::make_unique<MemoryStorage>();
    }
    return *current;
}

}  // namespace

const char* ToString(SettingType type) {
    switch (type) {
        case SettingType::Int:
            return "int";
        case SettingType::Float:
            return "float";
        case SettingType::String:
            return "string";
    }
    return "unknown";
}

const char* ToString(SaveType type) {
    switch (type) {
        case SaveType::Int:
            return "int";
        case SaveType::Float:
            return "float";
        case SaveType::String:
            return "string";
        case SaveType::Bool:
            return "bool";
        case SaveType::IntList:
            return "int list";
    }
    return "unknown";
}

namespace Storage {

bool Open(const std::string& dataDir) {
    Current().reset();  // closes the old database (and its folder lock) before the new one opens
    auto storage = SqliteStorage::Open(dataDir);
    // Asked before the move below, which leaves `storage` null.
    const bool own = !storage->IsTakenByAnotherGame();
    Current() = std::move(storage);
    return own;
}

void Install(std::unique_ptr<StorageBackend> backend) {
    Current() = std::move(backend);
}

SettingsStore& Settings() {
    return Backend().Settings();
}

SaveFile& Save() {
    return Backend().Save();
}

void Close() {
    Current().reset();
}

}  // namespace Storage

}  // namespace engine
