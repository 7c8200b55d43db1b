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

int OpenReadOnly(const std::string& path, sqlite3** db, bool mayCreateIndex) {
    std::error_code ec;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    // An index that cannot be made (a read-only folder) leaves the log unread: the file alone still reads.
    const fs::path folder = fs::path(path).has_parent_path() ? fs::path(path).parent_path() : fs::path(".");
    const bool indexPossible =
        fs::exists(path + "-shm", ec) || (mayCreateIndex && !IsReadOnlyFolder(folder.string()));
    if (fs::exists(path + "-wal", ec) && indexPossible)
        return sqlite3_open_v2(path.c_str(), db, flags, nullptr);
    // Nothing is being written: immutable reads the file alone, with no locks and no side files.
    const std::string uri = "file:" + UriPath(fs::absolute(path, ec).string()) + "?immutable=1";
    return sqlite3_open_v2(uri.c_str(), db, flags | SQLITE_OPEN_URI, nullptr);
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
