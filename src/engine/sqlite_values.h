// The settings and save tables of the save database: their layout and format version, the statements
// prepared once on them, and the typed settings store and save file the game reads and writes through.
#pragma once

#include <memory>
#include <string>

#include "engine/save_file.h"
#include "engine/settings_store.h"
#include "engine/sqlite_connection.h"

namespace engine::sqlite {

// Both tables are (key TEXT PRIMARY KEY, type INTEGER, value).
inline constexpr const char* kValueTables[] = {"settings", "save"};

// What ValueTables::Inspect finds in a file that this version must not write to. Their low byte is
// no SQLite result code, so neither reads as damage.
inline constexpr int kNewerFormat = 0x10000fe;
inline constexpr int kForeignFile = 0x20000fe;

class SettingsView;
class SaveView;

class ValueTables {
public:
    // Works on `conn`, which outlives it; until Prepare() succeeds reads miss and writes fail.
    explicit ValueTables(Connection& conn);
    ~ValueTables();
    ValueTables(const ValueTables&) = delete;
    ValueTables& operator=(const ValueTables&) = delete;

    // Before anything is written: kNewerFormat for a save stamped with a later format version,
    // kForeignFile for a database holding tables that are not the save's (another program's file),
    // a SQLite result code when the file cannot be read; `what` then says which.
    static int Inspect(sqlite3* db, std::string& what);
    // Creates the tables when missing and stamps the format version on a file that has none.
    int CreateTables();
    // Prepares every statement; the first failure's result code.
    int Prepare();

    SettingsStore& Settings();
    SaveFile& Save();

private:
    Connection& conn_;
    std::unique_ptr<SettingsView> settings_;
    std::unique_ptr<SaveView> save_;
};

}  // namespace engine::sqlite
