// Getting the rows out of a save that cannot be played from as it is: a damaged file, where a scan
// stops at the first page it cannot read, or a file that cannot be written.
#pragma once

#include <string>

struct sqlite3;

namespace engine::sqlite {

// Copies into `into` every settings and save row that still reads in the damaged file at `path`, in
// one transaction: all of them, or none when it cannot commit. The damaged file and its log are only
// read (the log's index is rebuilt next to them if need be: the latest writes are there). Returns the
// number of rows copied.
int SalvageFile(const std::string& path, sqlite3* into);
// Copies into `into` every row that reads in `from`: a save that cannot be written, into memory.
void CopyRows(sqlite3* from, sqlite3* into);

}  // namespace engine::sqlite
