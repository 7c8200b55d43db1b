// Opening the save: writable, else salvaged, else played read-only, else in memory; one line says which.
#include "engine/sqlite_storage.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/sqlite_connection.h"
#include "engine/sqlite_file.h"
#include "engine/sqlite_salvage.h"
#include "engine/sqlite_values.h"

namespace engine {
namespace fs = std::filesystem;

// The tables are declared after the connection, so their statements are finalized before it closes.
struct SqliteStorage::Impl {
    std::unique_ptr<FolderLock> lock;  // released after the database closes
    bool takenByAnother = false;
    sqlite::Connection conn;
    sqlite::ValueTables values{conn};
};

namespace {
using ImplPtr = std::unique_ptr<SqliteStorage::Impl>;

struct Attempt {
    ImplPtr impl;
    int rc = SQLITE_OK;
    std::string what;
};

// Every step of opening; any failure leaves rc and a short reason.
Attempt TryOpen(const std::string& path, bool readOnly) {
    Attempt a;
    auto im = std::make_unique<SqliteStorage::Impl>();
    a.rc = im->conn.Open(path, readOnly, a.what, sqlite::ValueTables::Inspect);
    if (a.rc != SQLITE_OK) return a;
    if (!readOnly) a.rc = im->values.CreateTables();
    if (a.rc == SQLITE_OK) a.rc = im->values.Prepare();
    if (a.rc != SQLITE_OK) {
        a.what = im->conn.Describe(a.rc);
        return a;
    }
    im->conn.NoticeReadOnlyFile();
    a.impl = std::move(im);
    return a;
}

ImplPtr InMemory() {
    Attempt a = TryOpen(":memory:", false);
    if (a.impl) return std::move(a.impl);
    // Out of memory even for an empty database: every read misses and every write fails.
    return std::make_unique<SqliteStorage::Impl>();
}

// A save that cannot be written, copied into memory: the session plays on from it (levels advance,
// money is spent) and the file is left as it was.
ImplPtr InMemoryCopy(const SqliteStorage::Impl& file) {
    ImplPtr im = InMemory();
    if (im->conn.db() && file.conn.db()) sqlite::CopyRows(file.conn.db(), im->conn.db());
    im->conn.StandIn(file.conn.Path());
    return im;
}

// Where the save lives, and how its troubles are worded: in a folder that cannot be written, the
// one line is the player's news for the whole folder.
struct SaveSite {
    explicit SaveSite(const std::string& dataDir)
        : path((fs::path(dataDir) / "save.db").string()),
          folder(IsReadOnlyFolder(dataDir) ? "the data folder " + dataDir + " cannot be written"
                                           : std::string()),
          playingFromIt(folder.empty() ? "; playing from it, changes will not be kept"
                                       : "; playing from save.db, changes will not be kept") {}

    std::string path;
    std::string folder;
    std::string playingFromIt;
};

std::string RowCount(int rows) {
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

// A damaged save that cannot be replaced: what still reads plays from memory, the file stays as it is.
ImplPtr SalvageInMemory(const SaveSite& site, const std::string& what) {
    ImplPtr im = InMemory();
    const int rows = im->conn.db() ? sqlite::SalvageFile(site.path, im->conn.db()) : 0;
    im->conn.StandIn(site.path);
    const std::string played =
        "; playing from the " + RowCount(rows) + " that could still be read, changes will not be kept";
    Log::Error(site.folder.empty()
                   ? site.path + " is damaged (" + what + ") and cannot be moved aside" + played
                   : site.folder + " and save.db is damaged (" + what + ")" + played);
    return im;
}

// The damaged file is kept under another name and a fresh save starts with what still reads in it.
ImplPtr ReplaceDamaged(const SaveSite& site, const std::string& what) {
    const std::string aside = sqlite::MoveAside(site.path);
    if (aside.empty()) return SalvageInMemory(site, what);
    Attempt fresh = TryOpen(site.path, false);
    if (fresh.impl) {
        const int rows = sqlite::SalvageFile(aside, fresh.impl->conn.db());
        Log::Error(site.path + " was damaged (" + what + "); kept it as " + aside +
                   " and started a fresh save with the " + RowCount(rows) + " that could still be read");
        return std::move(fresh.impl);
    }
    Log::Error(site.path + " was damaged (" + what + "); kept it as " + aside +
               ", but a fresh save cannot be started (" + fresh.what +
               "); progress is kept in memory for this session only");
    return InMemory();
}

// A save written by a newer version: it plays from memory and the file is left for that version.
ImplPtr PlayNewer(const SaveSite& site, const std::string& what) {
    Attempt ro = TryOpen(site.path, true);
    const std::string newer = site.path + " is from a newer version of the game (" + what + ")";
    if (!ro.impl) {
        Log::Error(newer + " and cannot be read (" + ro.what +
                   "); it is left as it is and progress is kept in memory for this session only");
        return InMemory();
    }
    Log::Error(newer + "; playing from it, changes will not be kept");
    return InMemoryCopy(*ro.impl);
}

// Another program's database where the save should be: kept aside whole, and a fresh save starts.
ImplPtr ReplaceForeign(const SaveSite& site, const std::string& what) {
    const std::string foreign = site.path + " is not a save of this game (" + what + ")";
    const std::string aside = sqlite::MoveAside(site.path, "foreign");
    if (aside.empty()) {
        Log::Error(foreign +
                   " and cannot be moved aside; it is left as it is and progress is kept in "
                   "memory for this session only");
        return InMemory();
    }
    Attempt fresh = TryOpen(site.path, false);
    if (fresh.impl) {
        Log::Error(foreign + "; kept it as " + aside + " and started a fresh save");
        return std::move(fresh.impl);
    }
    Log::Error(foreign + "; kept it as " + aside + ", but a fresh save cannot be started (" + fresh.what +
               "); progress is kept in memory for this session only");
    return InMemory();
}

// The folder holds a save that can be played from.
ImplPtr OpenFile(const SaveSite& site) {
    std::error_code ec;
    Attempt a = TryOpen(site.path, false);
    if (a.impl) {
        if (!a.impl->conn.IsReadOnly()) return std::move(a.impl);
        Log::Error(site.folder.empty() ? "cannot write to " + site.path + site.playingFromIt
                                       : site.folder + site.playingFromIt);
        return InMemoryCopy(*a.impl);
    }

    if (a.rc == sqlite::kNewerFormat) return PlayNewer(site, a.what);
    if (a.rc == sqlite::kForeignFile) return ReplaceForeign(site, a.what);
    const bool exists = fs::exists(site.path, ec);
    if (sqlite::IsDamage(a.rc) && exists) return ReplaceDamaged(site, a.what);
    if (exists) {
        Attempt ro = TryOpen(site.path, true);
        if (ro.impl) {
            Log::Error(site.folder.empty()
                           ? "cannot open " + site.path + " for writing (" + a.what + ")" + site.playingFromIt
                           : site.folder + site.playingFromIt);
            return InMemoryCopy(*ro.impl);
        }
        // Damage found only now: the file could not be opened for writing to find it.
        if (sqlite::IsDamage(ro.rc)) return SalvageInMemory(site, ro.what);
        a.what = ro.what;
    }
    std::string message = site.folder;
    if (site.folder.empty())
        message = "cannot open " + site.path + " (" + a.what + ")";
    else if (exists)
        message += " and save.db cannot be read (" + a.what + ")";
    Log::Error(message + "; progress is kept in memory for this session only");
    return InMemory();
}

// Another game holds the folder: this session plays from a copy of what it has written so far, and
// the caller says so (a run that cannot play does not start).
ImplPtr OpenTaken(const SaveSite& site) {
    std::error_code ec;
    Attempt ro;
    if (fs::exists(site.path, ec)) ro = TryOpen(site.path, true);
    // Its latest progress is in a log only it can read while it runs: a fresh save, not a stale one.
    if (ro.rc == sqlite::kInUseByAGame)
        Log::Warning(
            "the other game's progress cannot be read while it runs; the copy starts from a fresh save");
    ImplPtr im = ro.impl ? InMemoryCopy(*ro.impl) : InMemory();
    im->conn.StandIn(site.path);
    im->takenByAnother = true;
    return im;
}

ImplPtr OpenSave(const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        Log::Error("cannot create the data folder " + dataDir + " (" + ec.message() +
                   "); progress is kept in memory for this session only");
        return InMemory();
    }
    const SaveSite site(dataDir);
    auto lock = std::make_unique<FolderLock>(dataDir);
    if (lock->GetState() == FolderLock::State::TakenByAnother) return OpenTaken(site);
    const std::string lockFile = (fs::path(dataDir) / "throng.lock").string();
    if (const std::string notAFile = NotAFile(lockFile); !notAFile.empty())
        Log::Warning("cannot lock " + lockFile + " (" + notAFile +
                     "); another game could use this save at the same time");
    ImplPtr im = OpenFile(site);
    im->lock = std::move(lock);
    return im;
}

}  // namespace

std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::string& dataDir) {
    return std::unique_ptr<SqliteStorage>(new SqliteStorage(OpenSave(dataDir)));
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
    return impl_->values.Settings();
}
SaveFile& SqliteStorage::Save() {
    return impl_->values.Save();
}
const std::string& SqliteStorage::Path() const {
    return impl_->conn.Path();
}
bool SqliteStorage::IsPersistent() const {
    return impl_->conn.IsPersistent();
}
bool SqliteStorage::IsReadOnly() const {
    return impl_->conn.IsReadOnly();
}

bool SqliteStorage::IsTakenByAnotherGame() const {
    return impl_->takenByAnother;
}

bool SqliteStorage::CheckIntegrity() {
    return impl_->conn.IntegrityOk();
}

void SqliteStorage::SetMaxPageCount(int pages) {
    impl_->conn.SetMaxPageCount(pages);
}

}  // namespace engine
