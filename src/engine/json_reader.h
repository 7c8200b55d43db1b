// Typed reading of one node of an authored JSON file. The reader remembers the file ("data/x.json")
// and the field path ("battleSettings.startDelay", "levels[2].name"), so every fault names both:
//   data/game_config.json: battleSettings.startDelay: expected a number
// Field readers throw DataError for a missing field, a wrong type or a value out of its range; the
// ...Or variants take a default for a missing field (a present but wrong one still fails). Finish()
// fails on the first field of an object that nobody read, so a misspelt key never goes unnoticed.
#pragma once

#include <cfloat>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data_error.h"
#include "engine/math.h"

namespace engine {

// Authored data keeps its document order, so "the first unknown field" is the first one written.
using Json = nlohmann::ordered_json;

class JsonReader {
public:
    // No authored file comes near these; anything past them is a mistake or an attack.
    static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr size_t kMaxDepth = 64;
    // Values in one document, containers and scalars alike (the largest authored file holds under a
    // thousand).
    static constexpr size_t kMaxValues = 100000;

    // Parses text; a syntax error names the line and column, any other fault the field. A key given
    // twice in one object, a NUL character in a string, a number no double holds, nesting past
    // kMaxDepth, more than kMaxValues values and text over kMaxFileBytes are refused. `file` is the name used in messages.
    static JsonReader Parse(const std::string& text, const std::string& file);

    const Json& Node() const { return *node_; }

    bool IsObject() const { return node_->is_object(); }
    bool IsArray() const { return node_->is_array(); }
    bool Has(const std::string& key) const;
    // The keys of an object in document order (for maps keyed by name); marks them all read.
    std::vector<std::string> Keys() const;

    // This node as a value.
    int AsInt(int min = INT_MIN, int max = INT_MAX) const;
    float AsFloat(float min = -FLT_MAX, float max = FLT_MAX) const;
    bool AsBool() const;
    std::string AsString() const;
    Vector2 AsVec2() const;
    Vector3 AsVec3() const;
    engine::Color AsColor() const;
    std::vector<JsonReader> AsArray() const;

    // Required fields of this object.
    JsonReader Field(const std::string& key) const;
    int Int(const std::string& key, int min = INT_MIN, int max = INT_MAX) const;
    float Float(const std::string& key, float min = -FLT_MAX, float max = FLT_MAX) const;
    bool Bool(const std::string& key) const;
    std::string String(const std::string& key) const;
    Vector2 Vec2(const std::string& key) const;
    Vector3 Vec3(const std::string& key) const;
    engine::Color Color(const std::string& key) const;
    JsonReader Object(const std::string& key) const;
    std::vector<JsonReader> Array(const std::string& key) const;

    // Optional fields: the default when the key is absent.
    std::optional<JsonReader> OptionalField(const std::string& key) const;
    int IntOr(const std::string& key, int defaultValue, int min = INT_MIN, int max = INT_MAX) const;
    float FloatOr(const std::string& key, float defaultValue, float min = -FLT_MAX,
                  float max = FLT_MAX) const;
    std::string StringOr(const std::string& key, const std::string& defaultValue) const;
    engine::Color ColorOr(const std::string& key, engine::Color defaultValue) const;
    std::vector<JsonReader> ArrayOr(const std::string& key) const;  // empty when absent

    // Fails on the first field of this object that was not read.
    void Finish() const;

    // Throws the DataError for this node (or for its field `key`).
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void FailField(const std::string& key, const std::string& what) const;

private:
    JsonReader(std::shared_ptr<const Json> doc, const Json* node, std::string file, std::string path);
    JsonReader Child(const Json& node, std::string path) const;
    const Json* Find(const std::string& key) const;
    std::string ChildPath(const std::string& key) const;

    std::shared_ptr<const Json> doc_;  // keeps the node alive
    const Json* node_;
    std::string file_;
    std::string path_;
    // Keys read so far, for Finish(). Shared by copies of the same reader.
    std::shared_ptr<std::vector<std::string>> used_;
};

}  // namespace engine
