#include "persistence/player_prefs_x.h"

#include <set>

#include "engine/log.h"
#include "engine/storage.h"

namespace PentarcLib {
namespace {

engine::SettingsStore& Store() {
    return engine::Storage::Settings();
}

// The key exists with another type: keep it, say so once per key (reads can be every frame).
void WarnMistyped(const std::string& key, const char* wanted) {
    static std::set<std::string> warned;
    if (!warned.insert(key).second) return;
    auto type = Store().TypeOf(key);
    engine::Log::Warning("settings key '" + key + "' holds " +
                         (type ? engine::ToString(*type) : "an unreadable") + " value, not " + wanted +
                         "; using the default and leaving the stored value alone");
}

// The shared shape of every GetX(key, default).
template <typename T, typename Get, typename Set>
T GetOrWriteDefault(const std::string& key, const T& defaultValue, const char* wanted, Get get, Set set) {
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
    return Store().GetInt(key).value_or(0);
}

int PlayerPrefsX::GetInt(const std::string& key, int defaultValue) {
    return GetOrWriteDefault<int>(
        key, defaultValue, "an int", [](const std::string& k) { return Store().GetInt(k); },
        [](const std::string& k, int v) { Store().SetInt(k, v); });
}

bool PlayerPrefsX::SetFloat(const std::string& key, float val) {
    return Store().SetFloat(key, val);
}

float PlayerPrefsX::GetFloat(const std::string& key) {
    return Store().GetFloat(key).value_or(0.0f);
}

float PlayerPrefsX::GetFloat(const std::string& key, float defaultValue) {
    return GetOrWriteDefault<float>(
        key, defaultValue, "a float", [](const std::string& k) { return Store().GetFloat(k); },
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
               key, defaultValue ? 1 : 0, "an int", [](const std::string& k) { return Store().GetInt(k); },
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
        key, defaultValue, "a string", [](const std::string& k) { return Store().GetString(k); },
        [](const std::string& k, const std::string& v) { Store().SetString(k, v); });
}

}  // namespace PentarcLib
