/*
 * Turns the stored keys of two differently typed stores into text lines. DumpStore asks its store
 * for the keys and each key's type, and overload resolution then picks the ValueText that belongs
 * to that store. An empty optional, whether from the type or from the value, becomes an unreadable
 * line and the loop goes on. Nothing is printed until the storage has opened or turned out to be
 * absent.
 */
#include "app/dump_save.h"

#include <cstdio>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/sqlite_storage.h"

namespace {

// Keys and strings are printed JSON-quoted, so odd characters cannot break a line apart.
std::string Quote(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Number(float v) {
    // Large enough for the longest finite result: -1.17549435e-38 is 15 characters and the
    // terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));  // enough digits to read it back exactly
    return buf;
}

std::string ListText(const std::vector<int>& values) {
    std::string s = "[";
    // The separator goes before each element but the first, so {1, 2} gives [1, 2] and an empty
    // list gives [].
    for (size_t i = 0; i < values.size(); ++i) s += (i ? ", " : "") + std::to_string(values[i]);
    return s + "]";
}

// Carries a missing value through as nullopt; format is called only when there is something to
// format.
template <typename T, typename F>
std::optional<std::string> Show(const std::optional<T>& v, F format) {
    if (!v) return std::nullopt;
    return format(*v);
}

std::optional<std::string> ValueText(engine::SettingsStore& s, const std::string& key,
                                     engine::SettingType type) {
    auto str = [](int v) { return std::to_string(v); };
    switch (type) {
        case engine::SettingType::Int:
            return Show(s.GetInt(key), str);
        case engine::SettingType::Float:
            return Show(s.GetFloat(key), Number);
        case engine::SettingType::String:
            return Show(s.GetString(key), Quote);
    }
    // Reached when type matches no case; DumpStore then reports the key as unreadable.
    return std::nullopt;
}

std::optional<std::string> ValueText(engine::SaveFile& s, const std::string& key, engine::SaveType type) {
    auto str = [](int v) { return std::to_string(v); };
    auto boolean = [](bool v) { return std::string(v ? "true" : "false"); };
    switch (type) {
        case engine::SaveType::Int:
            return Show(s.GetInt(key), str);
        case engine::SaveType::Float:
            return Show(s.GetFloat(key), Number);
        case engine::SaveType::String:
            return Show(s.GetString(key), Quote);
        case engine::SaveType::Bool:
            return Show(s.GetBool(key), boolean);
        case engine::SaveType::IntList:
            return Show(s.GetIntList(key), ListText);
    }
    return std::nullopt;
}

// One line per key: "key" type value. A row the game could not read says so instead of a value.
template <typename Store>
void DumpStore(Store& store, std::ostream& out) {
    for (const std::string& key : store.Keys()) {
        out << Quote(key) << ' ';
        auto type = store.TypeOf(key);
        // ValueText needs a type, so a key without one gets no text; a non-empty text therefore
        // guarantees that *type below is valid.
        auto text = type ? ValueText(store, key, *type) : std::nullopt;
        if (!text) {
            out << "unreadable\n";
            continue;
        }
        out << engine::ToString(*type) << ' ' << *text << '\n';
    }
}

}  // namespace

int DumpSave(const std::string& dataDir, std::ostream& out) {
    std::string error;
    auto storage = engine::SqliteStorage::OpenForReading(dataDir, error);
    // A null storage is a failure only when it comes with a message.
    if (!storage && !error.empty()) {
        engine::Log::Error(error);
        return 1;
    }
    // No save yet: both sections are empty.
    out << "[settings]\n";
    if (storage) DumpStore(storage->Settings(), out);
    out << "[save]\n";
    if (storage) DumpStore(storage->Save(), out);
    return 0;
}
