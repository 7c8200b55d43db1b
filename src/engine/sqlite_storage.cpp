#include "engine/sqlite_storage.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/sqlite_file.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
using sqlite::Exec;
using sqlite::IsDamage;
using sqlite::MoveAside;
using sqlite::OneLine;

constexpr int kFormatVersion = 1;

// A prepared statement that is finalized with its owner.
class Statement {
public:
    Statement() = default;
    ~Statement() { Finalize(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int Prepare(sqlite3* db, const char* sql) {
        Finalize();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }
    void Finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Leaves a cached statement ready for its next use whatever path the caller takes.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* s) : s_(s) {}
    ~ResetOnExit() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* s_;
};

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string EncodeIntList(const std::vector<int>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(values[i]);
    }
    out += ']';
    return out;
}

std::optional<std::vector<int>> DecodeIntList(const char* text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_array()) return std::nullopt;
    std::vector<int> out;
    out.reserve(j.size());
    for (const auto& e : j) {
        if (!e.is_number_integer()) return std::nullopt;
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

}  // namespace

class SettingsView;
class SaveView;

struct SqliteStorage::Impl {
    sqlite3* db = nullptr;
    std::string path;
    bool persistent = true;
    bool readOnly = false;

    Statement settingsGet, settingsSet, settingsDelete, settingsDeleteAll, settingsKeys;
    Statement saveGet, saveSet, saveDelete, saveKeys;

    std::unique_ptr<SettingsView> settings;
    std::unique_ptr<SaveView> save;

    Impl();
    ~Impl() {
        // Statements first: a connection with live statements does not close.
        for (Statement* s : {&settingsGet, &settingsSet, &settingsDelete, &settingsDeleteAll, &settingsKeys,
                             &saveGet, &saveSet, &saveDelete, &saveKeys})
            s->Finalize();
        if (db) sqlite3_close_v2(db);
    }

    std::string Error() const { return db ? sqlite3_errmsg(db) : "no database"; }

    void ReportRead(const char* store, const std::string& key) const {
        Log::Error(std::string("cannot read ") + store + " key '" + key + "' from " + path + ": " + Error());
    }
    // A read-only save was announced when it opened (or at its first refused write): the refusals that
    // follow are not news, so a session says it once however often the game saves.
    void ReportWrite(const char* what, const char* store, const std::string& key) {
        if (readOnly) return;
        if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_READONLY) {
            readOnly = true;
            Log::Error("cannot write to " + path + " (" + Error() +
                       "); changes will not be kept this session");
            return;
        }
        Log::Error(std::string("cannot ") + what + " " + store + " key '" + key + "' in " + path + ": " +
                   Error());
    }

    // Looks the key up; `read(type, stmt)` turns the row into a value or nullopt.
    template <typename T, typename Read>
    std::optional<T> Lookup(Statement& st, const char* store, const std::string& key, Read read) {
        sqlite3_stmt* s = st.get();
        if (!s) return std::nullopt;
        ResetOnExit reset(s);
        BindText(s, 1, key);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) {
            ReportRead(store, key);
            return std::nullopt;
        }
        return read(sqlite3_column_int(s, 0), s);
    }

    std::optional<int> TypeOf(Statement& st, const char* store, const std::string& key) {
        return Lookup<int>(st, store, key, [](int type, sqlite3_stmt*) { return std::optional<int>(type); });
    }

    // Binds (key, type, value) and runs the upsert as one committed transaction.
    template <typename BindValue>
    bool Write(Statement& st, const char* store, const std::string& key, int type, BindValue bindValue) {
        sqlite3_stmt* s = st.get();
        if (!s) return false;
        ResetOnExit reset(s);
        BindText(s, 1, key);
        sqlite3_bind_int(s, 2, type);
        bindValue(s, 3);
        if (sqlite3_step(s) != SQLITE_DONE) {
            ReportWrite("store", store, key);
            return false;
        }
        return true;
    }

    bool DeleteKey(Statement& st, const char* store, const std::string& key) {
        sqlite3_stmt* s = st.get();
        if (!s) return false;
        ResetOnExit reset(s);
        BindText(s, 1, key);
        if (sqlite3_step(s) != SQLITE_DONE) {
            ReportWrite("delete", store, key);
            return false;
        }
        return true;
    }

    std::vector<std::string> Keys(Statement& st, const char* store) {
        std::vector<std::string> keys;
        sqlite3_stmt* s = st.get();
        if (!s) return keys;
        ResetOnExit reset(s);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            keys.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                              static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        }
        if (rc != SQLITE_DONE)
            Log::Error(std::string("cannot list the ") + store + " keys of " + path + ": " + Error());
        return keys;
    }

    int PrepareAll() {
        struct Item {
            Statement* st;
            const char* sql;
        };
        const Item items[] = {
            {&settingsGet, "SELECT type, value FROM settings WHERE key = ?1"},
            {&settingsSet,
             "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&settingsDelete, "DELETE FROM settings WHERE key = ?1"},
            {&settingsDeleteAll, "DELETE FROM settings"},
            {&settingsKeys, "SELECT key FROM settings ORDER BY key"},
            {&saveGet, "SELECT type, value FROM save WHERE key = ?1"},
            {&saveSet,
             "INSERT INTO save(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&saveDelete, "DELETE FROM save WHERE key = ?1"},
            {&saveKeys, "SELECT key FROM save ORDER BY key"},
        };
        for (const Item& item : items) {
            int rc = item.st->Prepare(db, item.sql);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }
};

namespace {

std::optional<int> ReadInt(sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 v = sqlite3_column_int64(s, 1);
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> ReadFloat(sqlite3_stmt* s) {
    int t = sqlite3_column_type(s, 1);
    if (t != SQLITE_FLOAT && t != SQLITE_INTEGER) return std::nullopt;
    double d = sqlite3_column_double(s, 1);
    // An edited file may hold a double no float can take; converting it would be undefined.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<std::string> ReadString(sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return std::nullopt;
    const unsigned char* text = sqlite3_column_text(s, 1);
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, 1)));
}

}  // namespace

class SettingsView final : public SettingsStore {
public:
    explicit SettingsView(SqliteStorage::Impl& im) : im_(im) {}

    // Any row, even of a type this version does not know: it is not overwritten by a default.
    bool HasKey(const std::string& key) override {
        return im_.TypeOf(im_.settingsGet, kStore, key).has_value();
    }
    std::optional<SettingType> TypeOf(const std::string& key) override {
        auto t = im_.TypeOf(im_.settingsGet, kStore, key);
        if (!t || *t < 0 || *t > static_cast<int>(SettingType::String)) return std::nullopt;
        return static_cast<SettingType>(*t);
    }
    std::optional<int> GetInt(const std::string& key) override {
        return Get<int>(key, SettingType::Int, ReadInt);
    }
    std::optional<float> GetFloat(const std::string& key) override {
        return Get<float>(key, SettingType::Float, ReadFloat);
    }
    std::optional<std::string> GetString(const std::string& key) override {
        return Get<std::string>(key, SettingType::String, ReadString);
    }
    bool SetInt(const std::string& key, int value) override {
        return im_.Write(im_.settingsSet, kStore, key, static_cast<int>(SettingType::Int),
                         [value](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value); });
    }
    bool SetFloat(const std::string& key, float value) override {
        return im_.Write(im_.settingsSet, kStore, key, static_cast<int>(SettingType::Float),
                         [value](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
    }
    bool SetString(const std::string& key, const std::string& value) override {
        return im_.Write(im_.settingsSet, kStore, key, static_cast<int>(SettingType::String),
                         [&value](sqlite3_stmt* s, int i) { BindText(s, i, value); });
    }
    bool DeleteKey(const std::string& key) override { return im_.DeleteKey(im_.settingsDelete, kStore, key); }
    bool DeleteAll() override {
        sqlite3_stmt* s = im_.settingsDeleteAll.get();
        if (!s) return false;
        ResetOnExit reset(s);
        if (sqlite3_step(s) != SQLITE_DONE) {
            Log::Error("cannot clear the settings in " + im_.path + ": " + im_.Error());
            return false;
        }
        return true;
    }
    std::vector<std::string> Keys() override { return im_.Keys(im_.settingsKeys, kStore); }

private:
    static constexpr const char* kStore = "settings";

    template <typename T, typename Read>
    std::optional<T> Get(const std::string& key, SettingType type, Read read) {
        return im_.Lookup<T>(im_.settingsGet, kStore, key, [type, read](int stored, sqlite3_stmt* s) {
            return stored == static_cast<int>(type) ? read(s) : std::nullopt;
        });
    }

    SqliteStorage::Impl& im_;
};

class SaveView final : public SaveFile {
public:
    explicit SaveView(SqliteStorage::Impl& im) : im_(im) {}

    bool Has(const std::string& key) override { return im_.TypeOf(im_.saveGet, kStore, key).has_value(); }
    std::optional<SaveType> TypeOf(const std::string& key) override {
        auto t = im_.TypeOf(im_.saveGet, kStore, key);
        if (!t || *t < 0 || *t > static_cast<int>(SaveType::IntList)) return std::nullopt;
        return static_cast<SaveType>(*t);
    }
    std::optional<int> GetInt(const std::string& key) override {
        return Get<int>(key, SaveType::Int, ReadInt);
    }
    std::optional<float> GetFloat(const std::string& key) override {
        return Get<float>(key, SaveType::Float, ReadFloat);
    }
    std::optional<std::string> GetString(const std::string& key) override {
        return Get<std::string>(key, SaveType::String, ReadString);
    }
    std::optional<bool> GetBool(const std::string& key) override {
        return Get<bool>(key, SaveType::Bool, [](sqlite3_stmt* s) -> std::optional<bool> {
            auto v = ReadInt(s);
            if (!v || (*v != 0 && *v != 1)) return std::nullopt;
            return *v == 1;
        });
    }
    std::optional<std::vector<int>> GetIntList(const std::string& key) override {
        return Get<std::vector<int>>(key, SaveType::IntList,
                                     [](sqlite3_stmt* s) -> std::optional<std::vector<int>> {
                                         auto text = ReadString(s);
                                         if (!text) return std::nullopt;
                                         return DecodeIntList(text->c_str());
                                     });
    }
    bool SetInt(const std::string& key, int value) override {
        return im_.Write(im_.saveSet, kStore, key, static_cast<int>(SaveType::Int),
                         [value](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value); });
    }
    bool SetFloat(const std::string& key, float value) override {
        return im_.Write(im_.saveSet, kStore, key, static_cast<int>(SaveType::Float),
                         [value](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
    }
    bool SetString(const std::string& key, const std::string& value) override {
        return im_.Write(im_.saveSet, kStore, key, static_cast<int>(SaveType::String),
                         [&value](sqlite3_stmt* s, int i) { BindText(s, i, value); });
    }
    bool SetBool(const std::string& key, bool value) override {
        return im_.Write(im_.saveSet, kStore, key, static_cast<int>(SaveType::Bool),
                         [value](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value ? 1 : 0); });
    }
    bool SetIntList(const std::string& key, const std::vector<int>& values) override {
        std::string text = EncodeIntList(values);
        return im_.Write(im_.saveSet, kStore, key, static_cast<int>(SaveType::IntList),
                         [&text](sqlite3_stmt* s, int i) { BindText(s, i, text); });
    }
    bool Delete(const std::string& key) override { return im_.DeleteKey(im_.saveDelete, kStore, key); }
    std::vector<std::string> Keys() override { return im_.Keys(im_.saveKeys, kStore); }

private:
    static constexpr const char* kStore = "save file";

    template <typename T, typename Read>
    std::optional<T> Get(const std::string& key, SaveType type, Read read) {
        return im_.Lookup<T>(im_.saveGet, kStore, key, [type, read](int stored, sqlite3_stmt* s) {
            return stored == static_cast<int>(type) ? read(s) : std::nullopt;
        });
    }

    SqliteStorage::Impl& im_;
};

SqliteStorage::Impl::Impl()
    : settings(std::make_unique<SettingsView>(*this)), save(std::make_unique<SaveView>(*this)) {}

namespace {

struct Attempt {
    std::unique_ptr<SqliteStorage::Impl> impl;
    int rc = SQLITE_OK;
    std::string what;
};

// Every step of opening; any failure leaves rc and a short reason.
Attempt TryOpen(const std::string& path, bool readOnly) {
    Attempt a;
    a.impl = std::make_unique<SqliteStorage::Impl>();
    auto& im = *a.impl;
    im.path = path;
    im.readOnly = readOnly;
    im.persistent = path != ":memory:";
    auto fail = [&](int rc) {
        a.rc = rc;
        a.what = OneLine(im.db ? sqlite3_errmsg(im.db) : sqlite3_errstr(rc));
        a.impl.reset();
        return std::move(a);
    };
    int rc = readOnly
                 ? sqlite::OpenReadOnly(path, &im.db)
                 : sqlite3_open_v2(path.c_str(), &im.db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(im.db, 1);
    sqlite3_busy_timeout(im.db, 2000);
    if (!readOnly) {
        // WAL + NORMAL: a commit is one append to the log, and survives the process dying.
        if ((rc = Exec(im.db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
        if ((rc = Exec(im.db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    }
    {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(im.db, "PRAGMA integrity_check", -1, &s, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(s);
        std::string first;
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            first = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW) return fail(rc);
        if (first != "ok") {
            a.rc = SQLITE_CORRUPT;
            a.what = "integrity check: " + sqlite::IntegrityFault(first);
            a.impl.reset();
            return a;
        }
    }
    if (!readOnly) {
        rc = Exec(
            im.db,
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
            "value) "
            "WITHOUT ROWID;"
            "CREATE TABLE IF NOT EXISTS save(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
            "WITHOUT ROWID;");
        if (rc != SQLITE_OK) return fail(rc);
        std::string version = "PRAGMA user_version=" + std::to_string(kFormatVersion);
        sqlite3_stmt* s = nullptr;
        int stored = 0;
        if (sqlite3_prepare_v2(im.db, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            stored = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        if (stored == 0 && (rc = Exec(im.db, version.c_str())) != SQLITE_OK) return fail(rc);
    }
    if ((rc = im.PrepareAll()) != SQLITE_OK) return fail(rc);
    // SQLite opens a write-protected file for reading without saying so.
    if (!readOnly && sqlite3_db_readonly(im.db, "main") == 1) im.readOnly = true;
    return a;
}

// Copies into `to` every row of `table` that still reads in the damaged file `from`, skipping the
// rest. A scan stops at the first page it cannot read, so the table is read from both ends: with one
// bad leaf page, only that page's rows are lost. Returns the number of rows copied.
int SalvageTable(sqlite3* from, sqlite3* to, const std::string& table) {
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

// What still reads in the damaged file `aside`, copied into the fresh save. The damaged file and its
// log are only read (the log's index is rebuilt next to them if need be: the latest writes are there).
int Salvage(const std::string& aside, sqlite3* fresh) {
    sqlite3* damaged = nullptr;
    int copied = 0;
    if (sqlite::OpenReadOnly(aside, &damaged, /*mayCreateIndex=*/true) == SQLITE_OK) {
        Exec(fresh, "BEGIN");
        for (const char* table : {"settings", "save"}) copied += SalvageTable(damaged, fresh, table);
        if (Exec(fresh, "COMMIT") != SQLITE_OK) {
            Exec(fresh, "ROLLBACK");
            copied = 0;
        }
    }
    sqlite3_close_v2(damaged);
    return copied;
}

std::unique_ptr<SqliteStorage::Impl> InMemory() {
    Attempt a = TryOpen(":memory:", false);
    if (a.impl) return std::move(a.impl);
    // Out of memory even for an empty database: every read misses and every write fails.
    auto im = std::make_unique<SqliteStorage::Impl>();
    im->path = ":memory:";
    im->persistent = false;
    return im;
}

// A save that cannot be written, copied into memory: the session plays on from it (levels advance,
// money is spent) and the file is left as it was.
std::unique_ptr<SqliteStorage::Impl> InMemoryCopy(const SqliteStorage::Impl& file) {
    std::unique_ptr<SqliteStorage::Impl> im = InMemory();
    if (im->db && file.db) {
        Exec(im->db, "BEGIN");
        for (const char* table : {"settings", "save"}) SalvageTable(file.db, im->db, table);
        Exec(im->db, "COMMIT");
    }
    im->path = file.path;
    im->readOnly = true;
    return im;
}

}  // namespace

std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::string& dataDir) {
    auto make = [](std::unique_ptr<Impl> impl) {
        return std::unique_ptr<SqliteStorage>(new SqliteStorage(std::move(impl)));
    };
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        Log::Error("cannot create the data folder " + dataDir + " (" + ec.message() +
                   "); progress is kept in memory for this session only");
        return make(InMemory());
    }
    const std::string path = (fs::path(dataDir) / "save.db").string();
    // In a folder that cannot be written, this one line is the player's news for the whole folder.
    const std::string folder =
        IsReadOnlyFolder(dataDir) ? "the data folder " + dataDir + " cannot be written" : std::string();
    const std::string playingFromIt = folder.empty() ? "; playing from it, changes will not be kept"
                                                     : "; playing from save.db, changes will not be kept";
    // A damaged save that cannot be replaced: what still reads plays from memory, the file stays as it is.
    auto salvageInMemory = [&](const std::string& what) {
        std::unique_ptr<Impl> im = InMemory();
        const int rows = im->db ? Salvage(path, im->db) : 0;
        im->path = path;
        im->readOnly = true;
        const std::string played = "; playing from the " + std::to_string(rows) +
                                   (rows == 1 ? " row" : " rows") +
                                   " that could still be read, changes will not be kept";
        Log::Error(folder.empty() ? path + " is damaged (" + what + ") and cannot be moved aside" + played
                                  : folder + " and save.db is damaged (" + what + ")" + played);
        return make(std::move(im));
    };

    Attempt a = TryOpen(path, false);
    if (a.impl) {
        if (!a.impl->readOnly) return make(std::move(a.impl));
        Log::Error(folder.empty() ? "cannot write to " + path + playingFromIt : folder + playingFromIt);
        return make(InMemoryCopy(*a.impl));
    }

    const bool exists = fs::exists(path, ec);
    if (IsDamage(a.rc) && exists) {
        std::string aside = MoveAside(path);
        if (aside.empty()) return salvageInMemory(a.what);
        Attempt fresh = TryOpen(path, false);
        if (fresh.impl) {
            const int rows = Salvage(aside, fresh.impl->db);
            Log::Error(path + " was damaged (" + a.what + "); kept it as " + aside +
                       " and started a fresh save with the " + std::to_string(rows) +
                       (rows == 1 ? " row" : " rows") + " that could still be read");
            return make(std::move(fresh.impl));
        }
        Log::Error(path + " was damaged (" + a.what + "); kept it as " + aside +
                   ", but a fresh save cannot be started (" + fresh.what +
                   "); progress is kept in memory for this session only");
        return make(InMemory());
    }

    if (exists) {
        Attempt ro = TryOpen(path, true);
        if (ro.impl) {
            Log::Error(folder.empty()
                           ? "cannot open " + path + " for writing (" + a.what + ")" + playingFromIt
                           : folder + playingFromIt);
            return make(InMemoryCopy(*ro.impl));
        }
        // Damage found only now: the file could not be opened for writing to find it.
        if (IsDamage(ro.rc)) return salvageInMemory(ro.what);
        a.what = ro.what;
    }
    std::string message = folder;
    if (folder.empty())
        message = "cannot open " + path + " (" + a.what + ")";
    else if (exists)
        message += " and save.db cannot be read (" + a.what + ")";
    Log::Error(message + "; progress is kept in memory for this session only");
    return make(InMemory());
}

std::unique_ptr<SqliteStorage> SqliteStorage::OpenForReading(const std::string& dataDir, std::string& error) {
    const std::string path = (fs::path(dataDir) / "save.db").string();
    std::error_code ec;
    error.clear();
    if (!fs::exists(path, ec)) return nullptr;
    Attempt a = TryOpen(path, true);
    if (!a.impl) {
        error = "cannot read " + path + " (" + a.what + ")";
        return nullptr;
    }
    return std::unique_ptr<SqliteStorage>(new SqliteStorage(std::move(a.impl)));
}

SqliteStorage::SqliteStorage(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SqliteStorage::~SqliteStorage() = default;

SettingsStore& SqliteStorage::Settings() {
    return *impl_->settings;
}
SaveFile& SqliteStorage::Save() {
    return *impl_->save;
}
const std::string& SqliteStorage::Path() const {
    return impl_->path;
}
bool SqliteStorage::IsPersistent() const {
    return impl_->persistent;
}
bool SqliteStorage::IsReadOnly() const {
    return impl_->readOnly;
}

bool SqliteStorage::CheckIntegrity() {
    if (!impl_->db) return false;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(impl_->db, "PRAGMA integrity_check", -1, &s, nullptr) != SQLITE_OK) return false;
    bool ok = false;
    if (sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        ok = t && std::string(reinterpret_cast<const char*>(t)) == "ok";
    }
    sqlite3_finalize(s);
    return ok;
}

void SqliteStorage::SetMaxPageCount(int pages) {
    if (!impl_->db) return;
    // A number we format ourselves: pragmas take no bound parameters.
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    Exec(impl_->db, sql.c_str());
}

}  // namespace engine
