#include "persistence/player_prefs_x.h"

#include <set>

#include "engine/log.h"
#include "engine/storage.h"
#include "persistence/stored_ranges.h"

namespace PentarcLib {
namespace {

engine::SettingsStore& Store() {
    return engine::Storage::Settings();
}

const char* Article(engine::SettingType type) {
    return type == engine::SettingType::Int ? "an " : "a ";
}

// The key exists but does not read as `wanted`: keep it, say so once per key (reads can be every
// frame). The store copies the save aside before the game's first write over such a row. Either it holds
// another type, or its value does not fit its own (an edited file may hold text, a blob or a number out of
// range in an int row).
void WarnMistyped(const std::string& key, engine::SettingType wanted) {
    static std::set<std::string> warned;
    if (!warned.insert(key).second) return;
    const std::string wantedText = std::string(Article(wanted)) + engine::ToString(wanted);
    auto type = Store().TypeOf(key);
    std::string what;
    if (!type)
        what = "holds a value of unknown type, not " + wantedText;
    else if (*type == wanted)
        what = "is marked " + wantedText + " but its value cannot be read as one";
    else
        what = std::string("holds ") + Article(*type) + engine::ToString(*type) + ", not " + wantedText;
    engine::Log::Warning(
        "settings key '" + key + "' " + what +
        "; using the default and keeping the stored value (the save is copied aside before it is "
        "written over)");
}

// The shared shape of every GetX(key, default).
template <typename T, typename Get, typename Set>
T GetOrWriteDefault(const std::string& key, const T& defaultValue, engine::SettingType wanted, Get get,
                    Set set) {
    if (auto v = get(key)) return *v;
    if (Store().HasKey(key)) {
        WarnMistyped(key, wanted);
        return defaultValue;
    }
    set(key, defaultValue);
    return defaultValue;
}

}  // namespace

bool PlayerPrefsX::SetInt(const std::string& key, int val) {
    return Store().SetInt(key, val);
}

int PlayerPrefsX::GetInt(const std::string& key) {
    return StoredRanges::Hold(key, Store().GetInt(key).value_or(0));
}

int PlayerPrefsX::GetInt(const std::string& key, int defaultValue) {
    return StoredRanges::Hold(key, GetOrWriteDefault<int>(
                                       key, defaultValue, engine::SettingType::Int,
                                       [](const std::string& k) { return Store().GetInt(k); },
                                       [](const std::string& k, int v) { Store().SetInt(k, v); }));
}

bool PlayerPrefsX::SetFloat(const std::string& key, float val) {
    return Store().SetFloat(key, val);
}

float PlayerPrefsX::GetFloat(const std::string& key) {
    return Store().GetFloat(key).value_or(0.0f);
}

float PlayerPrefsX::GetFloat(const std::string& key, float defaultValue) {
    return GetOrWriteDefault<float>(
        key, defaultValue, engine::SettingType::Float,
        [](const std::string& k) { return Store().GetFloat(k); },
        [](const std::string& k, float v) { Store().SetFloat(k, v); });
}

bool PlayerPrefsX::SetBool(const std::string& key, bool val) {
    return Store().SetInt(key, val ? 1 : 0);
}

bool PlayerPrefsX::GetBool(const std::string& key) {
    return GetInt(key) == 1;
}

bool PlayerPrefsX::GetBool(const std::string& key, bool defaultValue) {
    return GetOrWriteDefault<int>(
               key, defaultValue ? 1 : 0, engine::SettingType::Int,
               [](const std::string& k) { return Store().GetInt(k); },
               [](const std::string& k, int v) { Store().SetInt(k, v); }) == 1;
}

bool PlayerPrefsX::SetString(const std::string& key, const std::string& val) {
    return Store().SetString(key, val);
}

std::string PlayerPrefsX::GetString(const std::string& key) {
    return Store().GetString(key).value_or(std::string());
}

std::string PlayerPrefsX::GetString(const std::string& key, const std::string& defaultValue) {
    return GetOrWriteDefault<std::string>(
        key, defaultValue, engine::SettingType::String,
        [](const std::string& k) { return Store().GetString(k); },
        [](const std::string& k, const std::string& v) { Store().SetString(k, v); });
}

}  // namespace PentarcLib
