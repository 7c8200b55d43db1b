/*
 * Turns both stores into one byte string and reads it back: a version byte, the settings, then the
 * save, each as a key count followed by key, type byte and value. Writer and reader must agree on
 * this order, since nothing in the bytes marks where a value ends. Restoring sets keys while it
 * parses, so input that fails halfway leaves the earlier keys written.
 */
#include "engine/storage_snapshot.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/byte_codec.h"

namespace engine {

namespace {

// RestoreStorage rejects any other first byte, so a change to the layout or to the numeric values
// of the type enums needs a new number here.
constexpr uint8_t kSnapshotVersion = 1;
// The limit, 65536, handed to the reader for the keys of one store and for the elements of one int
// list.
constexpr uint64_t kMaxKeys = 1u << 16;

// Maps small magnitudes of either sign to small unsigned numbers, which suit a varint: 0, -1, 1,
// -2 become 0, 1, 2, 3. Adding 1 before negating keeps INT64_MIN from overflowing.
uint64_t Zigzag(int64_t v) {
    return v >= 0 ? static_cast<uint64_t>(v) * 2 : static_cast<uint64_t>(-(v + 1)) * 2 + 1;
}
// Odd numbers are the negatives: 3 gives -1 - 1 = -2.
int64_t Unzigzag(uint64_t z) {
    return (z & 1) ? -static_cast<int64_t>(z / 2) - 1 : static_cast<int64_t>(z / 2);
}

// The range is tested on the 64-bit value, before narrowing could wrap it.
bool ReadInt(ByteReader& r, int& out) {
    const int64_t v = Unzigzag(r.Varint());
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return r.Ok();
}

// Both stores are written alike: the keys whose type this version knows, in order, each with its
// type byte and then what `writeValue(key, type)` writes for its value.
template <typename Store, typename WriteValue>
void WriteKeys(ByteWriter& w, Store& s, WriteValue writeValue) {
    using Type = typename decltype(s.TypeOf(std::string()))::value_type;
    // Collected before writing because the count comes first and must equal the number of entries
    // that follow; keys without a known type are in neither.
    std::vector<std::pair<std::string, Type>> readable;
    for (std::string& key : s.Keys())
        if (auto type = s.TypeOf(key)) readable.emplace_back(std::move(key), *type);
    w.Varint(readable.size());
    for (const auto& [key, type] : readable) {
        w.Text(key);
        w.Fixed(static_cast<uint8_t>(type), 1);
        writeValue(key, type);
    }
}

void WriteSettings(ByteWriter& w, SettingsStore& s) {
    WriteKeys(w, s, [&](const std::string& key, SettingType type) {
        // A value is written even if the getter returns nothing, as the reader expects one after
        // each type byte.
        if (type == SettingType::Int) w.Varint(Zigzag(s.GetInt(key).value_or(0)));
        if (type == SettingType::Float) w.F32(s.GetFloat(key).value_or(0));
        if (type == SettingType::String) w.Text(s.GetString(key).value_or(""));
    });
}

void WriteSave(ByteWriter& w, SaveFile& s) {
    WriteKeys(w, s, [&](const std::string& key, SaveType type) {
        switch (type) {
            case SaveType::Int:
                w.Varint(Zigzag(s.GetInt(key).value_or(0)));
                break;
            case SaveType::Float:
                w.F32(s.GetFloat(key).value_or(0));
                break;
            case SaveType::String:
                w.Text(s.GetString(key).value_or(""));
                break;
            case SaveType::Bool:
                w.Fixed(s.GetBool(key).value_or(false) ? 1 : 0, 1);
                break;
            case SaveType::IntList: {
                const std::vector<int> list = s.GetIntList(key).value_or(std::vector<int>{});
                w.Varint(list.size());
                for (int v : list) w.Varint(Zigzag(v));
                break;
            }
        }
    });
}

bool ReadSettings(ByteReader& r, SettingsStore& s) {
    const uint64_t n = r.Count(kMaxKeys);
    for (uint64_t i = 0; i < n && r.Ok(); ++i) {
        const std::string key = r.Text();
        const uint64_t type = r.Fixed(1);
        int v = 0;
        if (type == static_cast<uint8_t>(SettingType::Int)) {
            if (!ReadInt(r, v)) return false;
            s.SetInt(key, v);
        } else if (type == static_cast<uint8_t>(SettingType::Float)) {
            s.SetFloat(key, r.F32());
        } else if (type == static_cast<uint8_t>(SettingType::String)) {
            s.SetString(key, r.Text());
        } else {
            return false;
        }
    }
    return r.Ok();
}

// Needs a type already checked by ReadSave. A setter that returns false fails the whole restore,
// just as bad bytes do.
bool ReadSaveValue(ByteReader& r, SaveFile& s, const std::string& key, uint64_t type) {
    int v = 0;
    switch (static_cast<SaveType>(type)) {
        case SaveType::Int:
            return ReadInt(r, v) && s.SetInt(key, v);
        case SaveType::Float:
            return s.SetFloat(key, r.F32()) && r.Ok();
        case SaveType::String:
            return s.SetString(key, r.Text()) && r.Ok();
        case SaveType::Bool:
            return s.SetBool(key, r.Fixed(1) != 0) && r.Ok();
        case SaveType::IntList: {
            const uint64_t n = r.Count(kMaxKeys);
            std::vector<int> list;
            for (uint64_t i = 0; i < n; ++i) {
                // This also ends the loop at the first failed read, so a large count on truncated
                // input does not keep adding elements.
                if (!ReadInt(r, v)) return false;
                list.push_back(v);
            }
            return r.Ok() && s.SetIntList(key, list);
        }
    }
    return false;
}

bool ReadSave(ByteReader& r, SaveFile& s) {
    const uint64_t n = r.Count(kMaxKeys);
    for (uint64_t i = 0; i < n && r.Ok(); ++i) {
        const std::string key = r.Text();
        const uint64_t type = r.Fixed(1);
        // The bound is tested before the value is cast to SaveType; a type numbered above IntList
        // has to raise it.
        if (!r.Ok() || type > static_cast<uint8_t>(SaveType::IntList) || !ReadSaveValue(r, s, key, type))
            return false;
    }
    return r.Ok();
}

}  // namespace

std::string SnapshotStorage(SettingsStore& settings, SaveFile& save) {
    ByteWriter w;
    w.Fixed(kSnapshotVersion, 1);
    WriteSettings(w, settings);
    WriteSave(w, save);
    return w.bytes;
}

bool RestoreStorage(const std::string& bytes, SettingsStore& settings, SaveFile& save) {
    ByteReader r(bytes.data(), bytes.size());
    if (r.Fixed(1) != kSnapshotVersion) return false;
    // Evaluated left to right, which matches the order of writing. Bytes left over after the save
    // count as failure.
    return ReadSettings(r, settings) && ReadSave(r, save) && r.AtEnd();
}

}  // namespace engine
