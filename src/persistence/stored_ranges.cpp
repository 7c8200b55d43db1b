/*
 * Clamps stored numbers to a range looked up by settings key. Hold asks Of for the range on each
 * call, so a range replaced through Set counts from the next Hold on. The table and the record of
 * warnings are statics without a lock, so calls must not overlap across threads.
 */
#include "persistence/stored_ranges.h"

#include <map>

#include "engine/log.h"
#include "persistence/player_account.h"

namespace StoredRanges {
namespace {

std::map<std::string, Range>& Table() {
    static std::map<std::string, Range> table = {
        {PlayerAccount::kCurrentLevelKey, {0, INT_MAX}},
        {PlayerAccount::kMoneyKey, {0, INT_MAX}},
        {PlayerAccount::kRatingKey, {0, INT_MAX}},
    };
    return table;
}

}  // namespace

void Set(const std::string& key, Range range) {
    Table()[key] = range;
}

Range Of(const std::string& key) {
    auto it = Table().find(key);
    return it == Table().end() ? Range{} : it->second;
}

int Hold(const std::string& key, int stored) {
    const Range range = Of(key);
    if (stored >= range.min && stored <= range.max) return stored;
    const bool below = stored < range.min;
    const int held = below ? range.min : range.max;
    // Read every frame: said once per key and value.
    static std::map<std::string, int> warned;
    auto it = warned.find(key);
    // Just the last bad value of a key is remembered: -5 warns once, a change to -7 warns again,
    // and a return to -5 warns once more.
    if (it == warned.end() || it->second != stored) {
        warned[key] = stored;
        engine::Log::Warning("settings key '" + key + "' holds " + std::to_string(stored) + ", which is " +
                             (below ? "below " : "above ") + std::to_string(held) + "; read as " +
                             std::to_string(held) + " until the game stores a new value");
    }
    return held;
}

}  // namespace StoredRanges
