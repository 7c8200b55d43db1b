// Settings store and save file in one SQLite database, <dataDir>/save.db, as two tables:
//   settings(key TEXT PRIMARY KEY, type INTEGER, value)   type: SettingType
//   save(key TEXT PRIMARY KEY, type INTEGER, value)       type: SaveType; int lists as "[1,2,3]" text
// WAL journal with synchronous=NORMAL: every write is its own committed transaction and survives the
// process being killed (a power cut may lose the last few writes, never the file). Statements are
// prepared once and only ever take bound parameters.
//
// Opening never fails. A file that is not a database, or fails its integrity check, is renamed to
// save.db.damaged-<UTC timestamp> (never deleted or changed) and a fresh one is started holding every
// row that still reads in the damaged one, with one error line saying how many. Another program's
// database (tables that are not the save's) is renamed to save.db.foreign-<stamp> the same way and a
// fresh save starts. A save stamped with a newer format version is never written: it plays from an
// in-memory copy, and one line says so. When the file or its
// folder cannot be written, it is opened read-only: the stored progress plays, and one line says that
// changes will not be kept (the refused writes are not reported again); in a folder that cannot be
// written that line names the folder. A damaged file that cannot be moved aside (a read-only folder)
// is left as it is, and the session plays on an in-memory copy of the rows that still read in it.
// When it cannot be opened at all, the session runs on an in-memory database. Only one game opens a
// data folder at a time (a lock held for the session); a second plays from an in-memory copy. Other failed
// writes are logged and return false; what was already stored stays.
#pragma once

#include <memory>
#include <string>

#include "engine/storage.h"

namespace engine {

class SqliteStorage final : public StorageBackend {
public:
    static std::unique_ptr<SqliteStorage> Open(const std::string& dataDir);
    // <dataDir>/save.db as it is, read-only, for tools: nothing is created, moved or written, not even
    // next to the file. Null when there is no save (`error` empty) or it cannot be read (the reason).
    static std::unique_ptr<SqliteStorage> OpenForReading(const std::string& dataDir, std::string& error);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    SettingsStore& Settings() override;
    SaveFile& Save() override;

    // The database file, or ":memory:" when the session could not get one.
    const std::string& Path() const;
    // Changes are kept after the session.
    bool IsPersistent() const;
    // The file could only be read: the session runs on an in-memory copy of it.
    bool IsReadOnly() const;
    // Another game holds the data folder (see FolderLock): this session plays from an in-memory
    // copy of the save and nothing is written; the caller tells the player.
    bool IsTakenByAnotherGame() const;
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
