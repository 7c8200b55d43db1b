// Static helpers over the settings store. The forms with a default write that default when the key
// is missing, so after the first read the default stands in the store. Booleans are the ints 1 and 0;
// only 1 reads as true.
//
// A key that holds another type (an edited or foreign store) reads as the default and is left as it
// is: a read never destroys what is stored, and the save is copied aside before a write replaces it.
#pragma once

#include <string>

namespace PentarcLib {

class PlayerPrefsX {
public:
    // Ints are read through the range table (persistence/stored_ranges.h).
    // Setters return false when the store refused the write (already logged).
    static bool SetInt(const std::string& key, int val);
    static int GetInt(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue);

    static bool SetFloat(const std::string& key, float val);
    static float GetFloat(const std::string& key);
    static float GetFloat(const std::string& key, float defaultValue);

    static bool SetBool(const std::string& key, bool val);
    static bool GetBool(const std::string& key);
    static bool GetBool(const std::string& key, bool defaultValue);

    static bool SetString(const std::string& key, const std::string& val);
    static std::string GetString(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
};

}  // namespace PentarcLib
