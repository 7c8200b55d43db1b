// What the game's SQLite files (the save, the analytics sink) share: telling a damaged file from a
// disk or permission problem, and moving a damaged file aside so a fresh one can start.
#pragma once

#include <string>

struct sqlite3;

namespace engine::sqlite {

// Faults of the file itself, as opposed to the disk or the permissions around it.
bool IsDamage(int rc);
int Exec(sqlite3* db, const char* sql);
// UTC time for file names: 20261229T231500Z.
std::string FileStamp();
// Renames the damaged file to "<path>.damaged-<stamp>" ("<path>.<what>-<stamp>") (with -2, -3... when taken),
// its write-ahead log with it; its shared-memory index holds no data and would not match a fresh file, so it
// goes. Returns the new name, or empty when the file could not be moved.
std::string MoveAside(const std::string& path, const char* what = "damaged");
// Copies the open database `db` (of the file at `path`) whole to "<path>.kept-<stamp>", leaving the
// file as it is. Returns the copy's name, or empty with `error` set.
std::string CopyAside(sqlite3* db, const std::string& path, std::string& error);
// What OpenReadOnly returns when a game has the file open: its latest writes are in a log only the
// game can read until it closes. The low byte is no SQLite result code, so it never reads as damage.
inline constexpr int kInUseByAGame = 0x30000fe;
inline constexpr const char* kInUseByAGameText = "it is in use by a running game; close the game to read it";

// Holds the file's lock from the first read until the connection closes (exclusive locking mode):
// the game is the file's only user, so the lock is taken once instead of around every statement.
// Called before the first read, so WAL keeps its index in the heap and makes no shared-memory
// file, and OpenReadOnly can tell the file is in use. A write-protected file, which SQLite opens
// for reading only, cannot take that lock and needs none: it is left as it is.
int HoldLockWhileOpen(sqlite3* db);

// Opens an existing file for reading without writing anything next to it, so it works in a
// read-only folder and leaves no traces. A write-ahead log (a game is running, or was killed) is
// read too: a log with its shared-memory index (a writer in normal locking mode) through the usual
// locking, one without (exclusive mode, which the game's files use) under the file's shared lock,
// into a copy in memory. kInUseByAGame when a game holds the file. Otherwise the SQLite result code; *db is
// set even on failure (close it).
int OpenReadOnly(const std::string& path, sqlite3** db);
// SQLite's messages may span lines: joined into one.
std::string OneLine(std::string text);
// An integrity check's report (one fault a line, possibly hundreds) as one short line: the first
// fault and how many more there are.
std::string IntegrityFault(const std::string& report);

}  // namespace engine::sqlite
