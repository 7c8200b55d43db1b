// Settings store and save file in one SQLite database, <dataDir>/save.db, as two tables:
//   settings(key TEXT PRIMARY KEY, type INTEGER, value)   type: SettingType
//   save(key TEXT PRIMARY KEY, type INTEGER, value)       type: SaveType; int lists as "[1,2,3]" text
// WAL journal with synchronous=NORMAL: every write is its own committed transaction and survives the
// process being killed (a power cut may lose the last few writes, never the file). Statements are
// prepared once and only ever take bound parameters.
//
// Opening never fails. A file that is not a database, or fails its integrity check, is renamed to
// save.db.damaged-<UTC timestamp> (never deleted) and a fresh one is started, with one error line. When
// the file cannot be opened for writing it is opened read-only; when it cannot be opened at all, the
// session runs on an in-memory database. Failed writes are logged and return false; what was already
// stored stays.
#pragma once

#include <memory>
#include <string>

#include "engine/storage.h"

namespace engine {

class SqliteStorage final : public StorageBackend {
public:
    static std::unique_ptr<SqliteStorage> Open(const std::string& dataDir);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    SettingsStore& Settings() override;
    SaveFile& Save() override;

    // The database file, or ":memory:" when the session could not get one.
    const std::string& Path() const;
    bool IsPersistent() const;
    bool IsReadOnly() const;
    // PRAGMA integrity_check says "ok".
    bool CheckIntegrity();
    // Caps the database at `pages` pages of 4 KiB, so tests can act out a full disk.
    void SetMaxPageCount(int pages);

    struct Impl;

private:
    explicit SqliteStorage(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
