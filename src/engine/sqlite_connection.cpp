#include "engine/sqlite_connection.h"

#include <string>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/sqlite_file.h"

namespace engine::sqlite {

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    // SQLITE_STATIC makes no copy, so `text` must outlive the statement's use of it, until it is
    // reset and its bindings cleared. The explicit size keeps embedded zero bytes.
    sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// A plain BEGIN is deferred: locks wait for the first statement that needs them. There is no
// destructor, so the owner must end it with Commit or Rollback.
Transaction::Transaction(sqlite3* db) : db_(db) {
    Exec(db_, "BEGIN");
}

bool Transaction::Commit() {
    return Exec(db_, "COMMIT") == SQLITE_OK;
}

void Transaction::Rollback() {
    Exec(db_, "ROLLBACK");
}

namespace {

// The first line of PRAGMA integrity_check: SQLITE_ROW when it ran, else the failing result code.
int FirstIntegrityLine(sqlite3* db, std::string& first) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        return rc;
    }
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        // The text belongs to the statement, so it is copied before finalizing.
        first = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(s);
    return rc;
}

}  // namespace

Connection::~Connection() {
    // The v2 close waits for statements still unfinalized instead of failing.
    if (db_) sqlite3_close_v2(db_);
}

int Connection::Open(const std::string& path, bool readOnly, std::string& what, const Inspect& inspect) {
    path_ = path;
    readOnly_ = readOnly;
    persistent_ = path != ":memory:";
    if (persistent_) {
        what = NotAFile(path);
        if (!what.empty()) return SQLITE_CANTOPEN;
    }
    int rc = readOnly
                 ? OpenReadOnly(path, &db_)
                 : sqlite3_open_v2(path.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // OpenReadOnly leaves no handle in this case, so Describe would have no connection to take the
    // reason from.
    if (rc == kInUseByAGame) {
        what = kInUseByAGameText;
        return rc;
    }
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 2000);
        // Exclusive, as in the browser (OpenReadOnly reads the log without a shared-memory index).
        if (!readOnly) rc = HoldLockWhileOpen(db_);
    }
    if (rc == SQLITE_OK) {
        if (!readOnly && inspect) {
            rc = inspect(db_, what);
            // `inspect` has set its own reason; falling through would replace it with SQLite's
            // last message.
            if (rc != SQLITE_OK) return rc;
        }
        if (!readOnly) rc = ApplyPragmas();
    }
    if (rc != SQLITE_OK) {
        what = Describe(rc);
        return rc;
    }
    return CheckIntegrity(what);
}

int Connection::ApplyPragmas() {
    // WAL + NORMAL: a commit is one append to the log, and survives the process dying.
    int rc = Exec(db_, "PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) return rc;
    return Exec(db_, "PRAGMA synchronous=NORMAL");
}

int Connection::CheckIntegrity(std::string& what) {
    std::string first;
    int rc = FirstIntegrityLine(db_, first);
    if (rc != SQLITE_ROW) {
        what = Describe(rc);
        return rc;
    }
    if (first != "ok") {
        what = "integrity check: " + IntegrityFault(first);
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

void Connection::NoticeReadOnlyFile() {
    if (!readOnly_ && sqlite3_db_readonly(db_, "main") == 1) readOnly_ = true;
}

// Call it after Open, which resets both fields. persistent_ stays false from opening ":memory:",
// while messages name the real file.
void Connection::StandIn(const std::string& path) {
    path_ = path;
    readOnly_ = true;
}

std::string Connection::Error() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

std::string Connection::Describe(int rc) const {
    return OneLine(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
}

bool Connection::WriteRefusalAnnounced() {
    if (readOnly_) return true;
    // The low byte is the primary code: an extended 1032 gives 8, SQLITE_READONLY. Ask right after
    // the failed write, before another call replaces the error.
    if ((sqlite3_extended_errcode(db_) & 0xff) != SQLITE_READONLY) return false;
    readOnly_ = true;
    Log::Error("cannot write to " + path_ + " (" + Error() + "); changes will not be kept this session");
    return true;
}

bool Connection::KeepCopyBeforeOverwriting(const std::string& what) {
    // In memory (or a stand-in for a file that cannot be written) the file on disk is not touched.
    if (!db_ || !persistent_ || readOnly_) return true;
    if (!keptCopy_.empty()) return true;
    std::string error;
    // VACUUM INTO fails inside a transaction, so call this before beginning one. On failure
    // keptCopy_ stays empty and the next call tries again.
    keptCopy_ = CopyAside(db_, path_, error);
    if (keptCopy_.empty()) {
        Log::Error("cannot keep a copy of " + path_ + " (" + error + "); " + what +
                   ", which this version cannot read, is left as stored and not written this session");
        return false;
    }
    Log::Warning("kept a copy of " + path_ + " as " + keptCopy_ + " before writing over " + what +
                 ", which this version cannot read");
    return true;
}

bool Connection::IntegrityOk() const {
    if (!db_) return false;
    std::string first;
    return FirstIntegrityLine(db_, first) == SQLITE_ROW && first == "ok";
}

void Connection::SetMaxPageCount(int pages) {
    if (!db_) return;
    // A number we format ourselves: pragmas take no bound parameters.
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    // SQLite does not lower the cap below the database's current size.
    Exec(db_, sql.c_str());
}

}  // namespace engine::sqlite
