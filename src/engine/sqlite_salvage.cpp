#include "engine/sqlite_salvage.h"

#include <sqlite3.h>

#include <string>

#include "engine/sqlite_connection.h"
#include "engine/sqlite_file.h"
#include "engine/sqlite_values.h"

namespace engine::sqlite {
namespace {

// Copies into `to` every row of `table` that still reads in `from`, skipping the rest. A scan stops
// at the first page it cannot read, so the table is read from both ends: with one bad leaf page,
// only that page's rows are lost. Returns the number of rows copied.
int CopyTable(sqlite3* from, sqlite3* to, const std::string& table) {
    sqlite3_stmt* insert = nullptr;
    const std::string insertSql = "INSERT OR IGNORE INTO " + table + "(key, type, value) VALUES(?1, ?2, ?3)";
    if (sqlite3_prepare_v2(to, insertSql.c_str(), -1, &insert, nullptr) != SQLITE_OK) {
        sqlite3_finalize(insert);
        return 0;
    }
    int copied = 0;
    for (const char* order : {"ASC", "DESC"}) {
        const std::string sql = "SELECT key, type, value FROM " + table + " ORDER BY key " + order;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(from, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int i = 0; i < 3; ++i) sqlite3_bind_value(insert, i + 1, sqlite3_column_value(s, i));
                if (sqlite3_step(insert) == SQLITE_DONE) copied += sqlite3_changes(to);
                sqlite3_reset(insert);
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_finalize(insert);
    return copied;
}

int CopyTables(sqlite3* from, sqlite3* to) {
    int copied = 0;
    for (const char* table : kValueTables) copied += CopyTable(from, to, table);
    return copied;
}

}  // namespace

int SalvageFile(const std::string& path, sqlite3* into) {
    sqlite3* damaged = nullptr;
    int copied = 0;
    if (OpenReadOnly(path, &damaged) == SQLITE_OK) {
        Transaction tx(into);
        copied = CopyTables(damaged, into);
        if (!tx.Commit()) {
            tx.Rollback();
            copied = 0;
        }
    }
    sqlite3_close_v2(damaged);
    return copied;
}

void CopyRows(sqlite3* from, sqlite3* into) {
    Transaction tx(into);
    CopyTables(from, into);
    tx.Commit();
}

}  // namespace engine::sqlite
