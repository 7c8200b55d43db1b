/*
 * Keeps settings and saved values in two separate ordered maps that live exactly as long as the
 * MemoryStorage that owns them. A typed setter wraps its value in a variant and replaces whatever
 * the key held; a typed getter goes through Read, which answers only when the stored alternative
 * is the very type asked for. Nothing leaves the process's memory, so writes and deletes have no
 * failure to report and return true.
 */
#include "engine/memory_storage.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

namespace {
// Reads the alternative T, or nothing when the key is missing or holds another type.
template <typename T, typename Map>
std::optional<T> Read(const Map& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    // A stored value is not converted: after SetInt("a", 3), GetFloat("a") finds the key, but
    // get_if<float> gives null and the caller gets nothing.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

template <typename Map>
std::vector<std::string> KeysOf(const Map& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& [k, v] : map) keys.push_back(k);
    return keys;  // std::map keeps them sorted
}
}  // namespace

class MemoryStorage::SettingsImpl final : public SettingsStore {
public:
    bool HasKey(const std::string& key) override { return values_.count(key) != 0; }
    std::optional<SettingType> TypeOf(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        // index() counts the alternatives from 0 as Value lists them (int 0, float 1, string 2),
        // so Value and SettingType must be reordered together or this cast reports the wrong type.
        return static_cast<SettingType>(it->second.index());
    }
    std::optional<int> GetInt(const std::string& key) override { return Read<int>(values_, key); }
    std::optional<float> GetFloat(const std::string& key) override { return Read<float>(values_, key); }
    std::optional<std::string> GetString(const std::string& key) override {
        return Read<std::string>(values_, key);
    }
    bool SetInt(const std::string& key, int value) override { return Put(key, value); }
    bool SetFloat(const std::string& key, float value) override { return Put(key, value); }
    bool SetString(const std::string& key, const std::string& value) override { return Put(key, value); }
    bool DeleteKey(const std::string& key) override {
        // Erasing a key that is not there does nothing and still counts as success.
        values_.erase(key);
        return true;
    }
    bool DeleteAll() override {
        values_.clear();
        return true;
    }
    std::vector<std::string> Keys() override { return KeysOf(values_); }

private:
    // Alternatives in SettingType order.
    using Value = std::variant<int, float, std::string>;
    template <typename T>
    bool Put(const std::string& key, const T& v) {
        // Naming T outright picks the alternative without any conversion. The assignment replaces
        // an older value of whatever type, so SetInt and then SetString on one key leaves just the
        // string.
        values_[key] = Value(std::in_place_type<T>, v);
        return true;
    }
    std::map<std::string, Value> values_;
};

class MemoryStorage::SaveImpl final : public SaveFile {
public:
    bool Has(const std::string& key) override { return values_.count(key) != 0; }
    std::optional<SaveType> TypeOf(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        // The same cast as for settings, with bool at 3 and the int list at 4.
        return static_cast<SaveType>(it->second.index());
    }
    std::optional<int> GetInt(const std::string& key) override { return Read<int>(values_, key); }
    std::optional<float> GetFloat(const std::string& key) override { return Read<float>(values_, key); }
    std::optional<std::string> GetString(const std::string& key) override {
        return Read<std::string>(values_, key);
    }
    std::optional<bool> GetBool(const std::string& key) override { return Read<bool>(values_, key); }
    std::optional<std::vector<int>> GetIntList(const std::string& key) override {
        return Read<std::vector<int>>(values_, key);
    }
    bool SetInt(const std::string& key, int value) override { return Put(key, value); }
    bool SetFloat(const std::string& key, float value) override { return Put(key, value); }
    bool SetString(const std::string& key, const std::string& value) override { return Put(key, value); }
    bool SetBool(const std::string& key, bool value) override { return Put(key, value); }
    bool SetIntList(const std::string& key, const std::vector<int>& values) override {
        return Put(key, values);
    }
    bool Delete(const std::string& key) override {
        values_.erase(key);
        return true;
    }
    std::vector<std::string> Keys() override { return KeysOf(values_); }

private:
    // Alternatives in SaveType order.
    using Value = std::variant<int, float, std::string, bool, std::vector<int>>;
    template <typename T>
    bool Put(const std::string& key, const T& v) {
        values_[key] = Value(std::in_place_type<T>, v);
        return true;
    }
    std::map<std::string, Value> values_;
};

MemoryStorage::MemoryStorage()
    : settings_(std::make_unique<SettingsImpl>()), save_(std::make_unique<SaveImpl>()) {}
// Defined here because the unique_ptrs need the complete SettingsImpl and SaveImpl to delete them,
// and the header only declares those.
MemoryStorage::~MemoryStorage() = default;
// The reference holds until the MemoryStorage is destroyed, since settings_ is set once, in the
// constructor.
SettingsStore& MemoryStorage::Settings() {
    return *settings_;
}
SaveFile& MemoryStorage::Save() {
    return *save_;
}

}  // namespace engine
