#include "engine/sqlite_file.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#include "engine/data_dir.h"

namespace engine::sqlite {

namespace fs = std::filesystem;

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_FORMAT || primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int HoldLockWhileOpen(sqlite3* db) {
    if (sqlite3_db_readonly(db, "main") == 1) return SQLITE_OK;
    return Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
}

std::string FileStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

namespace {

// "<path>.<what>-<stamp>", with -2, -3... when taken.
std::string FreeName(const std::string& path, const char* what) {
    const std::string base = path + "." + what + "-" + FileStamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::is_symlink(name, ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

std::string MoveAside(const std::string& path, const char* what) {
    const std::string aside = FreeName(path, what);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return {};
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return aside;
}

std::string CopyAside(sqlite3* db, const std::string& path, std::string& error) {
    const std::string copy = FreeName(path, "kept");
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(s, 1, copy.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE) return copy;
    error = OneLine(sqlite3_errmsg(db));
    std::error_code ec;
    fs::remove(copy, ec);  // a partial copy would pass for a good one
    return {};
}

namespace {

// A file name as a URI path: the characters a URI gives a meaning to are escaped.
std::string UriPath(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

namespace {

// SQLite's own shared lock on a database file, held while this object lives. It is taken through the
// default VFS, which knows the locks of this process's connections as well as other processes': a
// game keeps its save locked exclusively as long as it has it open, so the lock cannot be had then.
class SharedFileLock {
public:
    explicit SharedFileLock(const std::string& path) {
        vfs_ = sqlite3_vfs_find(nullptr);
        name_ = sqlite3_create_filename(path.c_str(), "", "", 0, nullptr);
        file_ = vfs_ && name_ ? static_cast<sqlite3_file*>(sqlite3_malloc(vfs_->szOsFile)) : nullptr;
        if (!file_) return;
        int outFlags = 0;
        rc_ = vfs_->xOpen(vfs_, name_, file_, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &outFlags);
        if (rc_ != SQLITE_OK) {
            if (file_->pMethods) file_->pMethods->xClose(file_);
            sqlite3_free(file_);
            file_ = nullptr;
            return;
        }
        // A game that is opening or closing holds it only for a moment.
        for (int tries = 0;
             (rc_ = file_->pMethods->xLock(file_, SQLITE_LOCK_SHARED)) == SQLITE_BUSY && tries < 10; ++tries)
            sqlite3_sleep(20);
    }
    ~SharedFileLock() {
        if (file_) {
            if (rc_ == SQLITE_OK) file_->pMethods->xUnlock(file_, SQLITE_LOCK_NONE);
            file_->pMethods->xClose(file_);
            sqlite3_free(file_);
        }
        sqlite3_free_filename(name_);
    }
    SharedFileLock(const SharedFileLock&) = delete;
    SharedFileLock& operator=(const SharedFileLock&) = delete;

    int Result() const { return file_ ? rc_ : SQLITE_CANTOPEN; }

private:
    sqlite3_vfs* vfs_ = nullptr;
    decltype(sqlite3_create_filename(nullptr, nullptr, nullptr, 0, nullptr)) name_ = nullptr;
    sqlite3_file* file_ = nullptr;
    int rc_ = SQLITE_CANTOPEN;
};

// The file and its log, read under `lock` into a database in memory that refuses writes. The
// "unix-none" VFS takes no locks of its own (the one held stands for them), and in exclusive mode
// it keeps the log's index in the heap, so nothing is created beside the file.
int CopyIntoMemory(const std::string& path, sqlite3** db) {
    sqlite3* file = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, "unix-none");
    if (rc == SQLITE_OK) rc = Exec(file, "PRAGMA locking_mode=EXCLUSIVE");
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(":memory:", db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(*db, "main", file, "main");
        if (!backup) {
            rc = sqlite3_errcode(*db);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
    }
    if (rc == SQLITE_OK) rc = Exec(*db, "PRAGMA query_only=1");
    if (rc != SQLITE_OK && file && !*db) {
        // The caller reads the reason from the handle it is given.
        *db = file;
        return rc;
    }
    sqlite3_close_v2(file);
    return rc;
}

}  // namespace

int OpenReadOnly(const std::string& path, sqlite3** db) {
    std::error_code ec;
    *db = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    // A game in exclusive mode holds the file while it runs: its log cannot be read then, and
    // reading the file alone would be stale. Asked first, as a shared-memory index an earlier
    // version left behind stays beside the file while a game runs.
    SharedFileLock lock(path);
    if (lock.Result() == SQLITE_BUSY) return kInUseByAGame;
    if (lock.Result() != SQLITE_OK) return sqlite3_open_v2(path.c_str(), db, flags, nullptr);
    // A log with its shared-memory index (a writer in normal locking mode, an earlier version of the
    // game): the usual locking reads it safely, even beside that writer.
    if (fs::exists(path + "-wal", ec) && fs::exists(path + "-shm", ec))
        return sqlite3_open_v2(path.c_str(), db, flags, nullptr);
    if (!fs::exists(path + "-wal", ec)) {
        // Nothing is being written: immutable reads the file alone, with no locks and no side files.
        const std::string uri = "file:" + UriPath(fs::absolute(path, ec).string()) + "?immutable=1";
        return sqlite3_open_v2(uri.c_str(), db, flags | SQLITE_OPEN_URI, nullptr);
    }
    return CopyIntoMemory(path, db);
}

std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

std::string IntegrityFault(const std::string& report) {
    std::string first;
    int more = 0;
    size_t start = 0;
    while (start <= report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        std::string line = OneLine(report.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.rfind("***", 0) == 0) continue;  // "*** in database main ***"
        if (first.empty())
            first = line;
        else
            ++more;
    }
    if (first.empty()) return OneLine(report);
    return more == 0 ? first
                     : first + " and " + std::to_string(more) + (more == 1 ? " more fault" : " more faults");
}

}  // namespace engine::sqlite
