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
// Opens an existing file for reading without writing anything next to it: no -wal or -shm is
// created, so it works in a read-only folder and leaves a dump without traces. When the file has a
// write-ahead log (a writer is running or was killed) the log is read too, through the usual
// locking; that needs its shared-memory index, which `mayCreateIndex` allows to be created when it
// is missing and the folder can be written (otherwise the log is left unread). Returns the SQLite result
// code; *db is set even on failure (close it).
int OpenReadOnly(const std::string& path, sqlite3** db, bool mayCreateIndex = false);
// SQLite's messages may span lines: joined into one.
std::string OneLine(std::string text);
// An integrity check's report (one fault a line, possibly hundreds) as one short line: the first
// fault and how many more there are.
std::string IntegrityFault(const std::string& report);

}  // namespace engine::sqlite
