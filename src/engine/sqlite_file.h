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
// Renames the damaged file to "<path>.damaged-<stamp>" (with -2, -3... when taken), its write-ahead
// log with it; its shared-memory index holds no data and would not match a fresh file, so it goes.
// Returns the new name, or empty when the file could not be moved.
std::string MoveAside(const std::string& path);

}  // namespace engine::sqlite
