// --dump-analytics: prints every recorded analytics event of <dataDir>/analytics.db, one JSON object
// per line: {"id":1,"time":"...","session":1,"kind":"progression","fields":{...}}.
#pragma once

#include <ostream>
#include <string>

// 0 after printing (nothing when no event was ever recorded); 1 when the file could not be read
// (the reason is in the log).
int DumpAnalytics(const std::string& dataDir, std::ostream& out);
