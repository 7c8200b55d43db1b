// The settings and save tables of the save database: their layout and format version, the statements
// prepared once on them, and the typed settings store and save file the game reads and writes through.
#pragma once

#include <memory>

#include "engine/save_file.h"
#include "engine/settings_store.h"
#include "engine/sqlite_connection.h"

namespace engine::sqlite {

// Both tables are (key TEXT PRIMARY KEY, type INTEGER, value).
inline constexpr const char* kValueTables[] = {"settings", "save"};

class SettingsView;
class SaveView;

class ValueTables {
public:
    // Works on `conn`, which outlives it; until Prepare() succeeds reads miss and writes fail.
    explicit ValueTables(Connection& conn);
    ~ValueTables();
    ValueTables(const ValueTables&) = delete;
    ValueTables& operator=(const ValueTables&) = delete;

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
