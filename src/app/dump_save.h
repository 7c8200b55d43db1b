// --dump-save: prints every key of the settings store and of the save file with its type and value.
#pragma once

#include <ostream>
#include <string>

// 0 after printing; 1 when <dataDir>/save.db could not be opened (the reason is in the log).
int DumpSave(const std::string& dataDir, std::ostream& out);
