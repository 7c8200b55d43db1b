/*
 * Reads and writes the settings and save tables of one SQLite database, giving typed values to the
 * settings and save interfaces. A call passes from a view (SettingsView or SaveView), which
 * supplies the type number and a reader, to the view's Rows, which keeps a cache and prepared
 * statements over the shared Connection. A row that a typed read rejects is remembered, and a copy
 * of the save must succeed before that row is overwritten. Order matters: Inspect judges the
 * opened file, CreateTables makes and stamps the tables when writing is possible, then Prepare
 * compiles the statements, which needs the tables to exist.
 */
#include "engine/sqlite_values.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/sqlite_file.h"

namespace engine::sqlite {
namespace {

constexpr int kFormatVersion = 1;

// Writes JSON that DecodeIntList can parse back: {1, 2, 3} becomes "[1,2,3]" and an empty list
// becomes "[]", which still reads as a list and not as a missing value.
std::string EncodeIntList(const std::vector<int>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(values[i]);
    }
    out += ']';
    return out;
}

// All or nothing: one element that is not an integer, or does not fit an int, rejects the whole
// list, so "[1,2.5]" gives nothing rather than {1}. With exceptions off, text that does not parse
// yields a discarded value, which is no array and is rejected by the same test.
std::optional<std::vector<int>> DecodeIntList(const char* text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_array()) return std::nullopt;
    std::vector<int> out;
    out.reserve(j.size());
    for (const auto& e : j) {
        if (!e.is_number_integer()) return std::nullopt;
        // The parser holds non-negative integers as unsigned and negative ones as signed, so each
        // kind is range-checked in its own 64-bit type before narrowing. 2147483648 is one above
        // INT_MAX and is rejected here instead of wrapping to a negative number.
        if (e.is_number_unsigned()) {
            auto u = e.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
            out.push_back(static_cast<int>(u));
        } else {
            auto v = e.get<std::int64_t>();
            if (v < INT_MIN || v > INT_MAX) return std::nullopt;
            out.push_back(static_cast<int>(v));
        }
    }
    return out;
}

// One row as last read or written: the value with the storage class SQLite gave it.
struct CachedRow {
    // False also has a use in the cache: it records that the key is known to have no row, so
    // asking again needs no query.
    bool found = false;
    int type = 0;
    // Says which of the three fields below holds the value; the other two keep their defaults or
    // are ignored.
    int valueClass = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0.0;
    std::string text;
};

// Expects the current row of a "type, value" query. A blob or NULL keeps its storage class but no
// content, so the readers below all reject it while the row still counts as found.
CachedRow RowFrom(sqlite3_stmt* s) {
    CachedRow row;
    row.found = true;
    row.type = sqlite3_column_int(s, 0);
    row.valueClass = sqlite3_column_type(s, 1);
    if (row.valueClass == SQLITE_INTEGER) row.integer = sqlite3_column_int64(s, 1);
    if (row.valueClass == SQLITE_FLOAT) row.real = sqlite3_column_double(s, 1);
    if (row.valueClass == SQLITE_TEXT) {
        const unsigned char* text = sqlite3_column_text(s, 1);
        // The length comes from SQLite and not from a terminator, so text with a zero byte inside
        // is kept whole. The byte count is asked for after the text, when it describes the UTF-8
        // form just fetched.
        row.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    }
    return row;
}

// A value outside the int range is rejected, not truncated: 4294967297 would otherwise come out as
// 1 on narrowing.
std::optional<int> ReadInt(const CachedRow& r) {
    if (r.valueClass != SQLITE_INTEGER) return std::nullopt;
    if (r.integer < INT_MIN || r.integer > INT_MAX) return std::nullopt;
    return static_cast<int>(r.integer);
}

// Accepts an integer too, so a stored 3 reads as 3.0f. Infinities pass through, since a float can
// hold them; only finite values beyond FLT_MAX are turned down.
std::optional<float> ReadFloat(const CachedRow& r) {
    if (r.valueClass != SQLITE_FLOAT && r.valueClass != SQLITE_INTEGER) return std::nullopt;
    const double d = r.valueClass == SQLITE_FLOAT ? r.real : static_cast<double>(r.integer);
    // An edited file may hold a double no float can take; converting it would be undefined.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<std::string> ReadString(const CachedRow& r) {
    if (r.valueClass != SQLITE_TEXT) return std::nullopt;
    return r.text;
}

// Only 0 and 1 count as a bool. A stored 2 gives nothing, which makes Rows::Get mark the row as
// unreadable instead of passing it off as true.
std::optional<bool> ReadBool(const CachedRow& r) {
    auto v = ReadInt(r);
    if (!v || (*v != 0 && *v != 1)) return std::nullopt;
    return *v == 1;
}

std::optional<std::vector<int>> ReadIntList(const CachedRow& r) {
    if (r.valueClass != SQLITE_TEXT) return std::nullopt;
    return DecodeIntList(r.text.c_str());
}

// The rows of one table: the statements both stores need on it, and how their failures are told.
// Each row is kept as it was last read or written, so reading a value again (the screens read the
// upgrade levels and the money every frame) asks nothing of SQLite. The game is the file's only
// writer while it runs, and every write goes through here, so what is kept is what is stored; a
// write that fails forgets the row, which is then read again.
class Rows {
public:
    Rows(Connection& conn, const char* table, const char* store)
        : conn_(conn), table_(table), store_(store) {}

    // Stops at the first statement that does not compile and returns its code. The table must
    // already exist, because SQLite resolves table names while preparing.
    int Prepare() {
        struct Item {
            Statement* st;
            std::string sql;
        };
        const Item items[] = {
            {&get_, "SELECT type, value FROM " + table_ + " WHERE key = ?1"},
            {&set_, "INSERT INTO " + table_ + "(key, type, value) VALUES(?1, ?2, ?3) " +
                        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&delete_, "DELETE FROM " + table_ + " WHERE key = ?1"},
            {&keys_, "SELECT key FROM " + table_ + " ORDER BY key"},
        };
        // The table name is joined into the SQL because a parameter cannot stand for one; it comes
        // from the constant names the views pass in, while keys and values are bound.
        for (const Item& item : items) {
            int rc = item.st->Prepare(conn_.db(), item.sql.c_str());
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }

    // Any row, even of a type this version does not know.
    std::optional<int> TypeOf(const std::string& key) {
        const CachedRow* row = Lookup(key);
        if (!row || !row->found) return std::nullopt;
        return row->type;
    }

    // The value when the row holds `type` and `read` accepts it.
    template <typename T, typename Read>
    std::optional<T> Get(const std::string& key, int type, Read read) {
        const CachedRow* row = Lookup(key);
        if (!row || !row->found) return std::nullopt;
        // The reader runs only when the type number matches, so a float row asked for as an int
        // gives nothing even if its value is a whole number.
        std::optional<T> value = row->type == type ? read(*row) : std::nullopt;
        // Reached only when a row exists, so a missing key is never marked. The mark makes
        // MayOverwrite ask for a copy before the next write or delete of this key; a Bool row
        // holding 2 gets it on its first GetBool.
        if (!value) unreadable_.insert(key);
        return value;
    }

    bool SetInt(const std::string& key, int type, int value) {
        CachedRow row = Written(type, SQLITE_INTEGER);
        row.integer = value;
        return Write(key, std::move(row));
    }
    // A float widened to double is exact, so it comes back as the same float.
    bool SetDouble(const std::string& key, int type, double value) {
        // SQLite stores a NaN as NULL.
        CachedRow row = Written(type, std::isnan(value) ? SQLITE_NULL : SQLITE_FLOAT);
        row.real = value;
        return Write(key, std::move(row));
    }
    bool SetText(const std::string& key, int type, const std::string& value) {
        CachedRow row = Written(type, SQLITE_TEXT);
        row.text = value;
        return Write(key, std::move(row));
    }

    bool Delete(const std::string& key) {
        sqlite3_stmt* s = delete_.get();
        // The check comes before the statement runs, so a copy made there still holds the row
        // about to go.
        if (!s || !MayOverwrite(key)) return false;
        ResetOnExit reset(s);
        BindText(s, 1, key);
        if (sqlite3_step(s) != SQLITE_DONE) {
            cache_.erase(key);
            ReportWrite("delete", key);
            return false;
        }
        // An empty row records the key as missing, so the next read is answered without a query.
        // Deleting a key that has no row also ends here and returns true.
        cache_[key] = CachedRow{};
        return true;
    }

    // After the whole table was cleared (or the clear failed): every row is read again.
    void ForgetAll() { cache_.clear(); }

    // Asks the database each time and leaves the row cache alone. If the scan breaks off, the keys
    // listed so far are still returned and the log says why the list may be short.
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        sqlite3_stmt* s = keys_.get();
        if (!s) return keys;
        ResetOnExit reset(s);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            keys.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                              static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        }
        if (rc != SQLITE_DONE)
            Log::Error(std::string("cannot list the ") + store_ + " keys of " + conn_.Path() + ": " +
                       conn_.Error());
        return keys;
    }

    // Whether any row was found that could not be read; the whole table is then copied before a clear.
    bool AnyUnreadable() const { return !unreadable_.empty(); }

    // A row that was read and found unreadable is kept: the save is copied aside before the first
    // write over it, or, when that fails, the row is left as it is.
    bool MayOverwrite(const std::string& key) {
        // Covers just the rows a Get has rejected; any other key may be written straight away.
        if (!unreadable_.count(key)) return true;
        // A refusal lasts as long as this object: the copy is not tried again for this key, and
        // each later write or delete of it returns false.
        if (refused_.count(key)) return false;
        const std::string what = std::string(store_) + " key '" + key + "'";
        if (!conn_.KeepCopyBeforeOverwriting(what)) {
            refused_.insert(key);
            return false;
        }
        // The old value is now in the copy, so later writes to this key need no further one.
        unreadable_.erase(key);
        return true;
    }

private:
    // Builds the row as a read after the write would find it, so that Write can both bind it and
    // put it in the cache.
    static CachedRow Written(int type, int valueClass) {
        CachedRow row;
        row.found = true;
        row.type = type;
        row.valueClass = valueClass;
        return row;
    }

    // The key's row (found or not), read once; null when it cannot be read now (said in the log).
    const CachedRow* Lookup(const std::string& key) {
        // Answers for missing keys as well as present ones. The pointer stays good while other
        // keys are added, since the map does not move its elements, but erasing this key ends it,
        // so callers use it at once and do not store it.
        if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
        sqlite3_stmt* s = get_.get();
        if (!s) return nullptr;
        ResetOnExit reset(s);
        BindText(s, 1, key);
        int rc = sqlite3_step(s);
        // A failed read is not cached, unlike a missing row: the next call tries the query again.
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            Log::Error(std::string("cannot read ") + store_ + " key '" + key + "' from " + conn_.Path() +
                       ": " + conn_.Error());
            return nullptr;
        }
        return &(cache_[key] = rc == SQLITE_ROW ? RowFrom(s) : CachedRow{});
    }

    // Binds (key, type, value) and runs the upsert as one committed transaction.
    bool Write(const std::string& key, CachedRow row) {
        sqlite3_stmt* s = set_.get();
        // Asked before anything is bound or run, so that a copy of the save still contains the
        // value being replaced.
        if (!s || !MayOverwrite(key)) return false;
        ResetOnExit reset(s);
        BindText(s, 1, key);
        sqlite3_bind_int(s, 2, row.type);
        if (row.valueClass == SQLITE_INTEGER) sqlite3_bind_int64(s, 3, row.integer);
        if (row.valueClass == SQLITE_FLOAT) sqlite3_bind_double(s, 3, row.real);
        if (row.valueClass == SQLITE_TEXT) BindText(s, 3, row.text);
        if (sqlite3_step(s) != SQLITE_DONE) {
            cache_.erase(key);
            ReportWrite("store", key);
            return false;
        }
        // The cache changes only after SQLite has accepted the write, so it never shows a value
        // that was refused.
        cache_[key] = std::move(row);
        return true;
    }

    // Only the log line is dropped when the connection has already announced that writes are
    // refused; callers still return false.
    void ReportWrite(const char* what, const std::string& key) {
        if (conn_.WriteRefusalAnnounced()) return;
        Log::Error(std::string("cannot ") + what + " " + store_ + " key '" + key + "' in " + conn_.Path() +
                   ": " + conn_.Error());
    }

    Connection& conn_;
    std::string table_;
    const char* store_;
    // These belong to the connection and must be finalized before it closes, so this object has to
    // be destroyed first.
    Statement get_, set_, delete_, keys_;
    std::set<std::string> unreadable_;  // rows found that this version cannot read
    std::set<std::string> refused_;     // ...whose copy could not be made: left alone
    // A key absent here has not been read yet or was forgotten; a key present with found false is
    // known to have no row.
    std::unordered_map<std::string, CachedRow> cache_;
};

}  // namespace

// Pairs each setting type with its number and reader and leaves caching and protection of
// unreadable rows to Rows. The statement that clears the table is its own, since Rows works by
// key.
class SettingsView final : public SettingsStore {
public:
    explicit SettingsView(Connection& conn) : conn_(conn), rows_(conn, "settings", "settings") {}

    int Prepare() {
        int rc = rows_.Prepare();
        return rc != SQLITE_OK ? rc : deleteAll_.Prepare(conn_.db(), "DELETE FROM settings");
    }

    // Any row, even of a type this version does not know: it is not overwritten by a default.
    bool HasKey(const std::string& key) override { return rows_.TypeOf(key).has_value(); }
    std::optional<SettingType> TypeOf(const std::string& key) override {
        auto t = rows_.TypeOf(key);
        // Takes String as the highest type number, so a type added after it needs this bound
        // raised. A number outside the range gives nothing here while HasKey still returns true
        // for the row.
        if (!t || *t < 0 || *t > static_cast<int>(SettingType::String)) return std::nullopt;
        return static_cast<SettingType>(*t);
    }
    std::optional<int> GetInt(const std::string& key) override {
        return rows_.Get<int>(key, Type(SettingType::Int), ReadInt);
    }
    std::optional<float> GetFloat(const std::string& key) override {
        return rows_.Get<float>(key, Type(SettingType::Float), ReadFloat);
    }
    std::optional<std::string> GetString(const std::string& key) override {
        return rows_.Get<std::string>(key, Type(SettingType::String), ReadString);
    }
    bool SetInt(const std::string& key, int value) override {
        return rows_.SetInt(key, Type(SettingType::Int), value);
    }
    bool SetFloat(const std::string& key, float value) override {
        return rows_.SetDouble(key, Type(SettingType::Float), value);
    }
    bool SetString(const std::string& key, const std::string& value) override {
        return rows_.SetText(key, Type(SettingType::String), value);
    }
    bool DeleteKey(const std::string& key) override { return rows_.Delete(key); }
    bool DeleteAll() override {
        sqlite3_stmt* s = deleteAll_.get();
        if (!s) return false;
        // Clearing overwrites every row at once, so one known unreadable row calls for a copy of
        // the whole save first. If that copy fails, nothing is cleared.
        if (rows_.AnyUnreadable() &&
            !conn_.KeepCopyBeforeOverwriting("the settings, some of which this version cannot read"))
            return false;
        ResetOnExit reset(s);
        // Done before the statement runs, so the cache is empty whether the clear succeeds or
        // fails and the next read shows what the table really holds.
        rows_.ForgetAll();
        if (sqlite3_step(s) != SQLITE_DONE) {
            Log::Error("cannot clear the settings in " + conn_.Path() + ": " + conn_.Error());
            return false;
        }
        return true;
    }
    std::vector<std::string> Keys() override { return rows_.Keys(); }

private:
    static int Type(SettingType t) { return static_cast<int>(t); }

    Connection& conn_;
    Rows rows_;
    Statement deleteAll_;
};

// Works like SettingsView with the save's types, adding bools, kept as the integers 0 and 1, and
// int lists, kept as JSON text. The type number tells a bool from an int, so GetInt on a bool row
// gives nothing.
class SaveView final : public SaveFile {
public:
    explicit SaveView(Connection& conn) : rows_(conn, "save", "save file") {}

    int Prepare() { return rows_.Prepare(); }

    bool Has(const std::string& key) override { return rows_.TypeOf(key).has_value(); }
    std::optional<SaveType> TypeOf(const std::string& key) override {
        auto t = rows_.TypeOf(key);
        // IntList is taken as the highest save type, so a type added after it needs this bound
        // raised.
        if (!t || *t < 0 || *t > static_cast<int>(SaveType::IntList)) return std::nullopt;
        return static_cast<SaveType>(*t);
    }
    std::optional<int> GetInt(const std::string& key) override {
        return rows_.Get<int>(key, Type(SaveType::Int), ReadInt);
    }
    std::optional<float> GetFloat(const std::string& key) override {
        return rows_.Get<float>(key, Type(SaveType::Float), ReadFloat);
    }
    std::optional<std::string> GetString(const std::string& key) override {
        return rows_.Get<std::string>(key, Type(SaveType::String), ReadString);
    }
    std::optional<bool> GetBool(const std::string& key) override {
        return rows_.Get<bool>(key, Type(SaveType::Bool), ReadBool);
    }
    std::optional<std::vector<int>> GetIntList(const std::string& key) override {
        return rows_.Get<std::vector<int>>(key, Type(SaveType::IntList), ReadIntList);
    }
    bool SetInt(const std::string& key, int value) override {
        return rows_.SetInt(key, Type(SaveType::Int), value);
    }
    bool SetFloat(const std::string& key, float value) override {
        return rows_.SetDouble(key, Type(SaveType::Float), value);
    }
    bool SetString(const std::string& key, const std::string& value) override {
        return rows_.SetText(key, Type(SaveType::String), value);
    }
    bool SetBool(const std::string& key, bool value) override {
        return rows_.SetInt(key, Type(SaveType::Bool), value ? 1 : 0);
    }
    bool SetIntList(const std::string& key, const std::vector<int>& values) override {
        return rows_.SetText(key, Type(SaveType::IntList), EncodeIntList(values));
    }
    bool Delete(const std::string& key) override { return rows_.Delete(key); }
    std::vector<std::string> Keys() override { return rows_.Keys(); }

private:
    static int Type(SaveType t) { return static_cast<int>(t); }

    Rows rows_;
};

// Only ties the views to the connection, which may not be open yet; no statement exists until
// Prepare, and the reference must outlive this object.
ValueTables::ValueTables(Connection& conn)
    : conn_(conn), settings_(std::make_unique<SettingsView>(conn)), save_(std::make_unique<SaveView>(conn)) {}

// Defined here because unique_ptr needs the complete SettingsView and SaveView to delete them.
ValueTables::~ValueTables() = default;

namespace {

// PRAGMA user_version, or the failing result code.
int ReadFormatVersion(sqlite3* db, int& version) {
    // Finalized below on every path; after a failed prepare the pointer is null, which
    // sqlite3_finalize accepts.
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        version = sqlite3_column_int(s, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return rc;
}

// The first table that is not one of the save's (SQLite's own excepted), or empty.
int FirstOtherTable(sqlite3* db, std::string& name) {
    sqlite3_stmt* s = nullptr;
    // In LIKE a bare underscore matches any character, so it is escaped: sqlite_stat1 is skipped,
    // but a table called sqliteX is still reported. Views count as well as tables, and the
    // ordering makes the reported name the same each time.
    int rc = sqlite3_prepare_v2(db,
                                "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name NOT "
                                "IN ('settings', 'save') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER "
                                "BY name LIMIT 1",
                                -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        name = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        // No row means no other table was found: a success, with `name` left as the caller passed
        // it.
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return rc;
}

}  // namespace

// Handed to Connection::Open by the storage code as its check of the file, and it only reads. A
// new empty database has version 0 and no tables, so it passes; the returned code decides whether
// the file is played from a copy or moved aside.
int ValueTables::Inspect(sqlite3* db, std::string& what) {
    int version = 0;
    int rc = ReadFormatVersion(db, version);
    if (rc != SQLITE_OK) {
        what = OneLine(sqlite3_errmsg(db));
        return rc;
    }
    // Tested before the tables are: a later format may add tables, and such a save would otherwise
    // be taken for another program's file and renamed.
    if (version > kFormatVersion) {
        what = "format " + std::to_string(version) + ", this version writes format " +
               std::to_string(kFormatVersion);
        return kNewerFormat;
    }
    std::string other;
    rc = FirstOtherTable(db, other);
    if (rc != SQLITE_OK) {
        what = OneLine(sqlite3_errmsg(db));
        return rc;
    }
    // CreateTables stamps only a positive version, so a negative one marks a file from elsewhere
    // even when it has no other tables.
    if (!other.empty() || version < 0) {
        what = other.empty() ? "format " + std::to_string(version) : "it holds a table '" + other + "'";
        return kForeignFile;
    }
    return SQLITE_OK;
}

int ValueTables::CreateTables() {
    sqlite3* db = conn_.db();
    // The value column has no declared type, so SQLite stores each value in the class it was bound
    // with. The cached storage class depends on this: with a declared type, a value could be
    // converted on its way in.
    int rc =
        Exec(db,
             "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
             "value) "
             "WITHOUT ROWID;"
             "CREATE TABLE IF NOT EXISTS save(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
             "WITHOUT ROWID;");
    if (rc != SQLITE_OK) return rc;
    int stored = 0;
    rc = ReadFormatVersion(db, stored);
    // Zero is SQLite's default for a database never stamped, so only such a file gets the number;
    // one already stamped is left as it is.
    if (rc != SQLITE_OK || stored != 0) return rc;
    const std::string version = "PRAGMA user_version=" + std::to_string(kFormatVersion);
    return Exec(db, version.c_str());
}

// On a file opened read-only CreateTables is not run, so a missing table shows up here as an error
// code and the open attempt fails.
int ValueTables::Prepare() {
    int rc = settings_->Prepare();
    return rc != SQLITE_OK ? rc : save_->Prepare();
}

SettingsStore& ValueTables::Settings() {
    return *settings_;
}

SaveFile& ValueTables::Save() {
    return *save_;
}

}  // namespace engine::sqlite
