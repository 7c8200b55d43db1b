// The range of every stored number the game reads. An edited or foreign save may hold anything: a
// value out of its key's range plays held to the range (one warning per key and value), and the
// stored value stays as it is until the game writes a new one of its own.
//
// Money and Rating: 0 and up. CurrentLevel: 0 and up (the catalogue loops, so every level plays).
// The upgrade levels: 0 to their table's maxLevel, set when the shop's data is loaded.
#pragma once

#include <climits>
#include <string>

namespace StoredRanges {

struct Range {
    int min = INT_MIN;
    int max = INT_MAX;
};

// Sets (or replaces) the range of `key`.
void Set(const std::string& key, Range range);
// The range of `key`; the whole int range for a key with none.
Range Of(const std::string& key);
// `stored` held to the range of `key`, with the warning when it was out of it.
int Hold(const std::string& key, int stored);

}  // namespace StoredRanges
