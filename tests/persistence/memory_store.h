// Installs an empty in-memory storage for one test and removes it afterwards.
#pragma once

#include <memory>

#include "engine/memory_storage.h"
#include "engine/storage.h"

struct MemoryStore {
    MemoryStore() { engine::Storage::Install(std::make_unique<engine::MemoryStorage>()); }
    ~MemoryStore() { engine::Storage::Close(); }
    engine::SettingsStore& Settings() { return engine::Storage::Settings(); }
    engine::SaveFile& Save() { return engine::Storage::Save(); }
};
