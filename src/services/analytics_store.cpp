/*
 * Appends analytics events to an SQLite database, each row tagged with the session row that was
 * added when the database was opened. Open tries the file, then a fresh file if the old one was
 * damaged, then memory; TryOpen does the work for all three and yields either a fully prepared
 * Impl or an error. The Send methods turn their arguments into a JSON object and pass it to
 * Record, which reuses one prepared insert. ReadAll stands apart: it opens its own read-only
 * connection and uses no store object.
 */
#include "services/analytics_store.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/sqlite_file.h"

namespace Analytics {
namespace fs = std::filesystem;

namespace {
using engine::sqlite::Exec;
using engine::sqlite::IsDamage;
using engine::sqlite::MoveAside;

// ISO 8601 UTC with milliseconds: the time column of every row.
std::string UtcNow() {
    using namespace std::chrono;
    system_clock::time_point now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[48];
    // The remainder is the part below one second, padded to three digits: 7 ms after the second is
    // written as .007Z. The fixed width keeps times in order when they are sorted as text.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(ms));
    return buf;
}

// SQLITE_TRANSIENT makes SQLite take its own copy, so callers may pass temporaries such as
// UtcNow(). The explicit byte length keeps text with an embedded zero byte whole.
void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The text is fetched before its length, since sqlite3_column_text may convert the value and so
// change the byte count. A NULL column gives an empty string.
std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, column)))
             : std::string();
}


// Event text is player-independent game data, but never trust it to be valid UTF-8.
std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

// The open connection and what belongs to it. Both db and insert are null in the last fallback of
// InMemory, so code that uses them has to allow for that.
struct AnalyticsStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    std::string path;
    bool persistent = true;
    int64_t session = 0;
    bool writeFailureReported = false;

    // The statement goes first: sqlite3_close_v2 puts off the real close while a statement is
    // alive, which would keep the file and its lock held. Finalizing a null statement does
    // nothing.
    ~Impl() {
        sqlite3_finalize(insert);
        if (db) sqlite3_close_v2(db);
    }
    std::string Error() const { return db ? sqlite3_errmsg(db) : "no database"; }
};

namespace {

// Result of one opening: impl is set exactly when it succeeded, and rc and what are filled in only
// when it failed.
struct Attempt {
    std::unique_ptr<AnalyticsStore::Impl> impl;
    int rc = SQLITE_OK;
    std::string what;
};

// Opens and prepares the database in a fixed order: lock, journal, integrity check, tables,
// session row, insert statement. The check comes before the tables so that nothing is created in a
// file found to be damaged.
Attempt TryOpen(const std::string& path) {
    Attempt a;
    a.impl = std::make_unique<AnalyticsStore::Impl>();
    auto& im = *a.impl;
    im.path = path;
    im.persistent = path != ":memory:";
    auto fail = [&](int rc) {
        a.rc = rc;
        // The message belongs to the connection, so it is copied before reset closes it. After
        // that im refers to a destroyed object, which is why each use of fail returns at once.
        a.what = im.db ? sqlite3_errmsg(im.db) : sqlite3_errstr(rc);
        a.impl.reset();
        return std::move(a);
    };
    int rc = sqlite3_open_v2(path.c_str(), &im.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(im.db, 1);
    sqlite3_busy_timeout(im.db, 2000);
    // Exclusive, like the save: one lock for the session instead of one around every event, and no
    // shared-memory file. A reader beside the running game is refused rather than shown old rows.
    if ((rc = engine::sqlite::HoldLockWhileOpen(im.db)) != SQLITE_OK) return fail(rc);
    // Set after the lock, because SQLite does without the shared-memory file only if exclusive
    // locking is in force before the first WAL access.
    if ((rc = Exec(im.db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    // In WAL mode NORMAL does not sync at every commit. A power cut can lose the latest events but
    // does not corrupt the file, and sending an event does not wait for the disk.
    if ((rc = Exec(im.db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    {
        // quick_check answers with a single row "ok" for a sound file and with rows describing the
        // faults otherwise, so the first row is enough to decide.
        sqlite3_stmt* s = nullptr;
        if ((rc = sqlite3_prepare_v2(im.db, "PRAGMA quick_check", -1, &s, nullptr)) != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(s);
        std::string first = rc == SQLITE_ROW ? ColumnText(s, 0) : "";
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW) return fail(rc);
        if (first != "ok") {
            // The step itself succeeded with SQLITE_ROW, so the damage code is set by hand for
            // Open to test.
            a.rc = SQLITE_CORRUPT;
            a.what = "integrity check: " + engine::sqlite::IntegrityFault(first);
            a.impl.reset();
            return a;
        }
    }
    rc = Exec(im.db,
              "CREATE TABLE IF NOT EXISTS sessions(id INTEGER PRIMARY KEY AUTOINCREMENT, started TEXT NOT NULL);"
              "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
              "session INTEGER NOT NULL, kind TEXT NOT NULL, fields TEXT NOT NULL);");
    if (rc != SQLITE_OK) return fail(rc);
    {
        sqlite3_stmt* s = nullptr;
        if ((rc = sqlite3_prepare_v2(im.db, "INSERT INTO sessions(started) VALUES(?1)", -1, &s, nullptr)) != SQLITE_OK)
            return fail(rc);
        BindText(s, 1, UtcNow());
        rc = sqlite3_step(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return fail(rc);
        // Read straight after the insert, before another one can change it; Record stamps this id
        // on each event.
        im.session = sqlite3_last_insert_rowid(im.db);
    }
    // Prepared once and kept for the life of the store. The persistent flag tells SQLite that the
    // statement will be reused for a long time.
    rc = sqlite3_prepare_v3(im.db, "INSERT INTO events(time, session, kind, fields) VALUES(?1, ?2, ?3, ?4)", -1,
                            SQLITE_PREPARE_PERSISTENT, &im.insert, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return a;
}

// Never returns null. If even the memory database fails to open, the result is an Impl without a
// connection, on which Record returns false.
std::unique_ptr<AnalyticsStore::Impl> InMemory() {
    Attempt a = TryOpen(":memory:");
    if (a.impl) return std::move(a.impl);
    auto im = std::make_unique<AnalyticsStore::Impl>();
    im->path = ":memory:";
    im->persistent = false;
    return im;
}

}  // namespace

// Each return goes through make with a non-null Impl, so callers need no null check; IsPersistent
// tells whether events reach the file.
std::unique_ptr<AnalyticsStore> AnalyticsStore::Open(const std::string& dataDir) {
    // Uses new directly because the constructor is private and std::make_unique could not call it.
    auto make = [](std::unique_ptr<Impl> impl) { return std::unique_ptr<AnalyticsStore>(new AnalyticsStore(std::move(impl))); };
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        engine::Log::Error("cannot create the data folder " + dataDir + " (" + ec.message() +
                           "); analytics events are kept in memory for this session only");
        return make(InMemory());
    }
    const std::string path = (fs::path(dataDir) / kAnalyticsFileName).string();
    // Refused before SQLite opens it: a FIFO would be taken for damage and moved aside.
    if (const std::string notAFile = engine::NotAFile(path); !notAFile.empty()) {
        engine::Log::Error("cannot open " + path + " (" + notAFile +
                           "); analytics events are kept in memory for this session only");
        return make(InMemory());
    }
    Attempt a = TryOpen(path);
    if (a.impl) return make(std::move(a.impl));
    // The save's line has told the player the folder cannot be written: one line, not one per file.
    if (engine::IsReadOnlyFolder(dataDir)) {
        engine::Log::Info("cannot open " + path + " (" + a.what + "); analytics events are kept in memory");
        return make(InMemory());
    }
    // Comes after the read-only test, since moving a file aside needs a folder that can be
    // written. The failed attempt has already closed its connection, so the file is not held open
    // here during the move. An empty name from MoveAside skips the second attempt.
    if (IsDamage(a.rc) && fs::exists(path, ec)) {
        std::string aside = MoveAside(path);
        if (!aside.empty()) {
            Attempt fresh = TryOpen(path);
            if (fresh.impl) {
                engine::Log::Error(path + " was damaged (" + a.what + "); kept it as " + aside +
                                   " and started a fresh one");
                return make(std::move(fresh.impl));
            }
            // The line logged below then gives the reason the fresh file failed, not the damage to
            // the old one.
            a.what = fresh.what;
        }
    }
    engine::Log::Error("cannot open " + path + " (" + a.what +
                       "); analytics events are kept in memory for this session only");
    return make(InMemory());
}

std::unique_ptr<AnalyticsStore> AnalyticsStore::OpenInMemory() {
    return std::unique_ptr<AnalyticsStore>(new AnalyticsStore(InMemory()));
}

AnalyticsStore::AnalyticsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AnalyticsStore::~AnalyticsStore() = default;

bool AnalyticsStore::IsPersistent() const { return impl_->persistent; }

// Runs the shared insert outside any explicit transaction, so SQLite commits each event by itself.
// A missing statement counts as a failed write and takes the same report-once path.
bool AnalyticsStore::Record(const std::string& kind, const nlohmann::json& fields) {
    sqlite3_stmt* s = impl_->insert;
    bool ok = false;
    if (s) {
        BindText(s, 1, UtcNow());
        sqlite3_bind_int64(s, 2, impl_->session);
        BindText(s, 3, kind);
        BindText(s, 4, Dump(fields));
        ok = sqlite3_step(s) == SQLITE_DONE;
        // Without the reset, the next event could not bind its values to this statement. Clearing
        // the bindings releases the copied text, which sqlite3_reset alone would keep.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    if (!ok && !impl_->writeFailureReported) {
        // Once: a full disk would otherwise repeat this on every event.
        impl_->writeFailureReported = true;
        engine::Log::Error("cannot record analytics events in " + impl_->path + ": " + impl_->Error() +
                           "; further failures this session are not reported");
    }
    return ok;
}

void AnalyticsStore::Initialize() {
    // Nothing to start: the file is open from Open on, so events raised before this still count.
}

void AnalyticsStore::SendProgressionEvent(ProgressionStatus status, const std::vector<std::string>& parts,
                                          std::optional<int> score) {
    nlohmann::json f = {{"status", ToString(status)}, {"parts", parts}};
    // An absent score leaves the key out instead of storing null. A win may be stored as
    // {"parts":["Level3","Place1","Neutrals12"],"score":41,"status":"complete"}.
    if (score) f["score"] = *score;
    Record("progression", f);
}

void AnalyticsStore::SendDesignEvent(const std::string& eventName, std::optional<double> value) {
    // The double braces make an object with one pair. A single pair of braces would make a
    // two-element array, and the keyed assignment below would throw.
    nlohmann::json f = {{"event", eventName}};
    if (value) f["value"] = *value;
    Record("design", f);
}

void AnalyticsStore::SendAdEvent(AdAction action, AdType type, const std::string& networkName,
                                 const std::string& placement) {
    Record("ad", {{"action", ToString(action)}, {"type", ToString(type)}, {"network", networkName},
                  {"placement", placement}});
}

std::optional<std::vector<StoredEvent>> AnalyticsStore::ReadAll(const std::string& dataDir, std::string& error) {
    std::vector<StoredEvent> out;
    const std::string path = (fs::path(dataDir) / kAnalyticsFileName).string();
    std::error_code ec;
    if (!fs::exists(path, ec)) return out;
    sqlite3* db = nullptr;
    int rc = engine::sqlite::OpenReadOnly(path, &db);
    // Closes the connection on each return below, including after a failed open that still left a
    // handle. It holds a reference, so it sees the value db has at that moment.
    struct Closer {
        sqlite3*& db;
        ~Closer() {
            if (db) sqlite3_close_v2(db);
        }
    } closer{db};
    if (rc == engine::sqlite::kInUseByAGame) {
        // Its latest events are in a log only the game can read while it runs.
        error = "cannot read " + path + " (" + engine::sqlite::kInUseByAGameText + ")";
        return std::nullopt;
    }
    if (rc != SQLITE_OK) {
        error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT id, time, session, kind, fields FROM events ORDER BY id", -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        error = "cannot read " + path + ": " + sqlite3_errmsg(db);
        return std::nullopt;
    }
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        StoredEvent e;
        e.id = sqlite3_column_int64(s, 0);
        e.time = ColumnText(s, 1);
        e.session = sqlite3_column_int64(s, 2);
        e.kind = ColumnText(s, 3);
        // A row edited by hand into something that is not JSON is shown as its text.
        std::string text = ColumnText(s, 4);
        e.fields = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        // A failed parse is marked as discarded, which is distinct from a stored JSON null; a
        // valid null therefore stays null.
        if (e.fields.is_discarded()) e.fields = text;
        out.push_back(std::move(e));
    }
    // The message is copied before finalize can change it. An error partway through discards the
    // rows already read, so the caller gets the full list or nullopt, never a part of it.
    std::string stepError = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(s);
    if (!stepError.empty()) {
        error = "cannot read " + path + ": " + stepError;
        return std::nullopt;
    }
    return out;
}

}  // namespace Analytics
