// The base of the player's account: the typed wrappers over the two stores and the reset.
//
// StoredValue<T> and its four members read and write the settings store on every access; the store
// keeps each row once read and updates it on every write, so a read asks nothing of SQLite and is
// never stale. Reading a missing key writes the default. StoredEnumValue<T> and
// StoredEnumValues<T> keep their value in memory, load it once from the save file and write it back
// whole on every change; the enum is stored by its number.
#pragma once

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/behaviour.h"
#include "engine/storage.h"
#include "persistence/player_prefs_x.h"

class BasePlayerAccount : public engine::Behaviour {
public:
    template <typename T>
    class StoredValue {
    public:
        virtual ~StoredValue() = default;
        // The property; it forwards to GetValue / PutValue (the write hook cannot be called SetValue,
        // which is the property's setter).
        virtual T Value() const { return GetValue(); }
        virtual void SetValue(const T& value) { PutValue(value); }

        std::string name;  // the key in the settings store

    protected:
        StoredValue(std::string name_, T defaultValue_)
            : name(std::move(name_)), defaultValue(std::move(defaultValue_)) {}
        virtual T GetValue() const = 0;
        virtual void PutValue(const T& value) = 0;

        T defaultValue;
    };

    class StoredIntValue final : public StoredValue<int> {
    public:
        StoredIntValue(std::string name_, int defaultValue_)
            : StoredValue<int>(std::move(name_), defaultValue_) {}

    protected:
        int GetValue() const override { return PentarcLib::PlayerPrefsX::GetInt(name, defaultValue); }
        void PutValue(const int& value) override { PentarcLib::PlayerPrefsX::SetInt(name, value); }
    };

    class StoredFloatValue final : public StoredValue<float> {
    public:
        StoredFloatValue(std::string name_, float defaultValue_)
            : StoredValue<float>(std::move(name_), defaultValue_) {}

    protected:
        float GetValue() const override { return PentarcLib::PlayerPrefsX::GetFloat(name, defaultValue); }
        void PutValue(const float& value) override { PentarcLib::PlayerPrefsX::SetFloat(name, value); }
    };

    class StoredBoolValue final : public StoredValue<bool> {
    public:
        StoredBoolValue(std::string name_, bool defaultValue_)
            : StoredValue<bool>(std::move(name_), defaultValue_) {}

    protected:
        bool GetValue() const override { return PentarcLib::PlayerPrefsX::GetBool(name, defaultValue); }
        void PutValue(const bool& value) override { PentarcLib::PlayerPrefsX::SetBool(name, value); }
    };

    class StoredStringValue final : public StoredValue<std::string> {
    public:
        StoredStringValue(std::string name_, std::string defaultValue_)
            : StoredValue<std::string>(std::move(name_), std::move(defaultValue_)) {}

    protected:
        std::string GetValue() const override {
            return PentarcLib::PlayerPrefsX::GetString(name, defaultValue);
        }
        void PutValue(const std::string& value) override { PentarcLib::PlayerPrefsX::SetString(name, value); }
    };

    template <typename T>
    class StoredEnumValue {
        static_assert(std::is_enum_v<T>);

    public:
        // Loads the stored value, or takes the default without writing it.
        StoredEnumValue(std::string key, T defaultValue) : key_(std::move(key)), value_(defaultValue) {
            if (auto stored = engine::Storage::Save().GetInt(key_)) value_ = static_cast<T>(*stored);
        }
        T Value() const { return value_; }
        void SetValue(T value) {
            value_ = value;
            engine::Storage::Save().SetInt(key_, static_cast<int>(value_));
        }

    private:
        std::string key_;
        T value_;
    };

    template <typename T>
    class StoredEnumValues {
        static_assert(std::is_enum_v<T>);

    public:
        // Loads the stored list, or starts as [defaultValue] without writing it.
        StoredEnumValues(std::string key, T defaultValue) : key_(std::move(key)) {
            if (auto stored = engine::Storage::Save().GetIntList(key_)) {
                values_.reserve(stored->size());
                for (int v : *stored) values_.push_back(static_cast<T>(v));
            } else {
                values_.push_back(defaultValue);
            }
        }
        // A copy: changing it changes nothing here.
        std::vector<T> Values() const { return values_; }
        bool Contains(T item) const {
            return std::find(values_.begin(), values_.end(), item) != values_.end();
        }
        void Add(T item) {
            values_.push_back(item);
            Save();
        }
        void TryAddUnique(T item) {
            if (!Contains(item)) Add(item);
        }
        // Saves even when the item was not there.
        void Remove(T item) {
            auto it = std::find(values_.begin(), values_.end(), item);
            if (it != values_.end()) values_.erase(it);
            Save();
        }
        void Clear() {
            values_.clear();
            Save();
        }

    private:
        void Save() {
            std::vector<int> numbers;
            numbers.reserve(values_.size());
            for (T v : values_) numbers.push_back(static_cast<int>(v));
            engine::Storage::Save().SetIntList(key_, numbers);
        }
        std::vector<T> values_;
        std::string key_;
    };

    // Deletes every key of the settings store, including keys other parts of the game own. The save
    // file (colours and skins) is not touched.
    void ResetAll();
};
