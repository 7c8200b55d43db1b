/*
 * Passes SQLite's file calls on to the VFS that was the default before, noting in one shared flag
 * the calls that change a file. InstallSaveWatch fills two function tables and registers the VFS
 * one; SQLite then calls Open, which gives each file it opens the other table, so later reads,
 * writes and locks come here first. File functions reach the base file through Inner, VFS
 * functions through the saved base pointer. TakeSaveChanged reads and clears the flag.
 */
#include "platform/web/save_watch.h"

#include <sqlite3.h>

#include <cstring>

namespace web {
namespace {

// Raised before the base call runs, so a write that fails counts too.
bool changed = false;
// Also marks the install as done: null until then, and null again if registration fails.
sqlite3_vfs* base = nullptr;
// SQLite keeps the pointer it is given at registration, so this must outlive every use of the VFS.
sqlite3_vfs watch;
sqlite3_io_methods methods;

// Our file: the base VFS's file follows it in the same allocation (szOsFile covers both).
struct alignas(8) WatchFile {
    // Must stay first: SQLite passes this member's address, and Inner casts it back to the whole
    // struct.
    sqlite3_file self;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
// With 4-byte pointers, sqlite3_file takes 4 bytes and alignas pads the struct to 8, so the base
// file starts at offset 8, aligned for 64-bit fields.
static_assert(sizeof(WatchFile) % alignof(sqlite3_int64) == 0);

sqlite3_file* Inner(sqlite3_file* f) {
    return reinterpret_cast<WatchFile*>(f)->inner();
}

int Close(sqlite3_file* f) {
    return Inner(f)->pMethods->xClose(Inner(f));
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Inner(f)->pMethods->xRead(Inner(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    changed = true;
    return Inner(f)->pMethods->xWrite(Inner(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    changed = true;
    return Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Inner(f)->pMethods->xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Inner(f)->pMethods->xFileSize(Inner(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Inner(f)->pMethods->xLock(Inner(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Inner(f)->pMethods->xUnlock(Inner(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Inner(f)->pMethods->xSectorSize(Inner(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    std::memset(f, 0, sizeof(WatchFile));
    sqlite3_file* inner = Inner(f);
    int rc = base->xOpen(base, name, inner, flags, outFlags);
    // pMethods stays null on failure, so SQLite does not close what never opened.
    if (rc == SQLITE_OK && inner->pMethods) f->pMethods = &methods;
    return rc;
}
// Counts as a change because removing the rollback journal is what completes a commit in SQLite's
// default journal mode.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    changed = true;
    return base->xDelete(base, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return base->xAccess(base, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return base->xFullPathname(base, name, n, out);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return base->xRandomness(base, n, out);
}
int Sleep(sqlite3_vfs*, int micro) {
    return base->xSleep(base, micro);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return base->xCurrentTime(base, out);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
    return base->xGetLastError ? base->xGetLastError(base, n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return base->xCurrentTimeInt64(base, out);
}

}  // namespace

bool InstallSaveWatch() {
    if (base) return true;
    if (sqlite3_initialize() != SQLITE_OK) return false;
    // Null asks for the current default. Looked up before ours is registered, or the calls would
    // forward to themselves.
    sqlite3_vfs* found = sqlite3_vfs_find(nullptr);
    // Version 2 brought xCurrentTimeInt64, which CurrentTimeInt64 calls without a null check.
    if (!found || found->iVersion < 2) return false;
    base = found;
    methods = {};
    methods.iVersion = 1;  // no shared memory or memory mapping: exclusive locking needs neither
    methods.xClose = Close;
    methods.xRead = Read;
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    methods.xFileSize = FileSize;
    methods.xLock = Lock;
    methods.xUnlock = Unlock;
    methods.xCheckReservedLock = CheckReservedLock;
    methods.xFileControl = FileControl;
    methods.xSectorSize = SectorSize;
    methods.xDeviceCharacteristics = DeviceCharacteristics;
    watch = {};
    watch.iVersion = 2;
    // SQLite allocates this many bytes per file: an 8-byte header and a 100-byte base file make
    // 108.
    watch.szOsFile = static_cast<int>(sizeof(WatchFile)) + base->szOsFile;
    watch.mxPathname = base->mxPathname;
    watch.zName = "throng-watch";
    watch.xOpen = Open;
    watch.xDelete = Delete;
    watch.xAccess = Access;
    watch.xFullPathname = FullPathname;
    watch.xRandomness = Randomness;
    watch.xSleep = Sleep;
    watch.xCurrentTime = CurrentTime;
    watch.xGetLastError = GetLastError;
    watch.xCurrentTimeInt64 = CurrentTimeInt64;
    if (sqlite3_vfs_register(&watch, 1) != SQLITE_OK) {
        base = nullptr;
        return false;
    }
    return true;
}

bool TakeSaveChanged() {
    const bool was = changed;
    changed = false;
    return was;
}

}  // namespace web
