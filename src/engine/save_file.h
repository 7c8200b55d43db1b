// The keyed save file: typed values and int lists (lists of enumeration values are stored by their
// numbers) under string keys, each stored whole. Same typing rule as the settings store: a key read
// as the wrong type reads as missing. It is a namespace of its own; clearing the settings store
// leaves it alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class SaveType { Int = 0, Float = 1, String = 2, Bool = 3, IntList = 4 };

const char* ToString(SaveType type);

class SaveFile {
public:
    virtual ~SaveFile() = default;

    virtual bool Has(const std::string& key) = 0;
    virtual std::optional<SaveType> TypeOf(const std::string& key) = 0;
    virtual std::optional<int> GetInt(const std::string& key) = 0;
    virtual std::optional<float> GetFloat(const std::string& key) = 0;
    virtual std::optional<std::string> GetString(const std::string& key) = 0;
    virtual std::optional<bool> GetBool(const std::string& key) = 0;
    virtual std::optional<std::vector<int>> GetIntList(const std::string& key) = 0;
    virtual bool SetInt(const std::string& key, int value) = 0;
    virtual bool SetFloat(const std::string& key, float value) = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual bool SetBool(const std::string& key, bool value) = 0;
    virtual bool SetIntList(const std::string& key, const std::vector<int>& values) = 0;
    virtual bool Delete(const std::string& key) = 0;
    // Every key, sorted.
    virtual std::vector<std::string> Keys() = 0;
};

}  // namespace engine
