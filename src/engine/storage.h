// The process-wide storage: one backend providing the settings store and the save file. The game
// opens it once at start-up (SQLite in the data directory); tests install an in-memory backend.
// Both stores are reached through Storage::Settings() / Storage::Save() by the game's wrappers.
#pragma once

#include <memory>
#include <string>

#include "engine/save_file.h"
#include "engine/settings_store.h"

namespace engine {

class StorageBackend {
public:
    virtual ~StorageBackend() = default;
    virtual SettingsStore& Settings() = 0;
    virtual SaveFile& Save() = 0;
};

namespace Storage {
// Opens <dataDir>/save.db (see SqliteStorage::Open: it never fails, at worst it keeps the session in
// memory and says so). Replaces any backend already installed.
// False when another game holds the folder: the session then plays from an in-memory copy.
bool Open(const std::string& dataDir);
// Installs a backend of the caller's choice (an in-memory one in tests).
void Install(std::unique_ptr<StorageBackend> backend);
// The current stores. Used before Open, they fall back to memory with one warning, so a forgotten
// Open loses that session's progress but never crashes.
SettingsStore& Settings();
SaveFile& Save();
void Close();
}  // namespace Storage

}  // namespace engine
