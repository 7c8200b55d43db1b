// The key-value settings store the game keeps its progress and preferences in: ints, floats and
// strings under string keys. A key holds one type at a time; reading it as another type reads as
// missing (nullopt), so a caller never mistakes a float for an int. Writes return false when the
// value could not be stored (the reason is already in the log); the game goes on.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class SettingType { Int = 0, Float = 1, String = 2 };

const char* ToString(SettingType type);

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool HasKey(const std::string& key) = 0;
    virtual std::optional<SettingType> TypeOf(const std::string& key) = 0;
    virtual std::optional<int> GetInt(const std::string& key) = 0;
    virtual std::optional<float> GetFloat(const std::string& key) = 0;
    virtual std::optional<std::string> GetString(const std::string& key) = 0;
    virtual bool SetInt(const std::string& key, int value) = 0;
    virtual bool SetFloat(const std::string& key, float value) = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;
    // Every key, sorted.
    virtual std::vector<std::string> Keys() = 0;
};

}  // namespace engine
