// Tells the browser host when SQLite has changed a file, so it can copy the data folder to the
// page's IndexedDB (IDBFS keeps files in memory until asked). A thin VFS over SQLite's default one,
// installed as the new default before any database opens: every write, truncate or delete through
// it raises a flag; the host takes the flag once a frame, after that frame's commits are done.
#pragma once

namespace web {

// Installs the watching VFS (once; later calls do nothing). False when SQLite refuses it.
bool InstallSaveWatch();
// True when a file was changed since the last call.
bool TakeSaveChanged();

}  // namespace web
