// The save database's connection: opening the file (or memory), the journal pragmas, the integrity
// check, the read-only state and its one-time announcement, and the statement wrappers the tables use.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <string>

namespace engine::sqlite {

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

void BindText(sqlite3_stmt* s, int index, const std::string& text);

// Many writes as one commit. A failed COMMIT may leave the transaction open: the owner decides
// whether to roll back.
class Transaction {
public:
    explicit Transaction(sqlite3* db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool Commit();
    void Rollback();

private:
    sqlite3* db_;
};

// One connection, closed with its owner (after the statements made on it, which the owner declares
// later so they go first). Without a database every read misses and every write fails.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Looks at a file just opened, before anything is written to it: SQLITE_OK to go on, else a
    // result code with `what` set.
    using Inspect = std::function<int(sqlite3* db, std::string& what)>;

    // Opens `path` (":memory:" for a database in memory) and checks its integrity; a writable one
    // is given to `inspect` (when set) and then gets the WAL journal. On failure returns the result
    // code and sets `what` to a one-line reason.
    int Open(const std::string& path, bool readOnly, std::string& what, const Inspect& inspect = {});
    // SQLite opens a write-protected file for reading without saying so: asked once opening is done.
    void NoticeReadOnlyFile();
    // An in-memory database standing in for `path`, whose changes will not be kept.
    void StandIn(const std::string& path);

    sqlite3* db() const { return db_; }
    const std::string& Path() const { return path_; }
    bool IsPersistent() const { return persistent_; }
    bool IsReadOnly() const { return readOnly_; }
    // The last error, or "no database".
    std::string Error() const;
    // The last error as one line, or SQLite's wording of `rc` when there is no database.
    std::string Describe(int rc) const;
    // Whether a failed write needs no message of its own: the save is read-only, and that was said
    // when it opened or is said now, once for the session.
    bool WriteRefusalAnnounced();
    // Before the first write over a stored value this version cannot read (`what` names it): the
    // file is copied whole beside itself, once a session, so the player's value is never lost.
    // False when the copy cannot be made: the caller leaves the value as it is.
    bool KeepCopyBeforeOverwriting(const std::string& what);
    // PRAGMA integrity_check says "ok".
    bool IntegrityOk() const;
    // Caps the database at `pages` pages.
    void SetMaxPageCount(int pages);

private:
    int ApplyPragmas();
    int CheckIntegrity(std::string& what);

    sqlite3* db_ = nullptr;
    std::string path_ = ":memory:";
    bool persistent_ = false;
    bool readOnly_ = false;
    std::string keptCopy_;
};

}  // namespace engine::sqlite
