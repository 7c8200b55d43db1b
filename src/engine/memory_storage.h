// Storage kept in memory only: for tests, and as the last resort when no database can be opened.
#pragma once

#include <memory>

#include "engine/storage.h"

namespace engine {

class MemoryStorage final : public StorageBackend {
public:
    MemoryStorage();
    ~MemoryStorage() override;
    SettingsStore& Settings() override;
    SaveFile& Save() override;

private:
    class SettingsImpl;
    class SaveImpl;
    std::unique_ptr<SettingsImpl> settings_;
    std::unique_ptr<SaveImpl> save_;
};

}  // namespace engine
