/*
 * Turns JSON text into a document and hands out typed, range-checked readings of its nodes. Parse
 * runs the text through an event-driven builder, which fills the document while tracking the path
 * of the current value, and returns a reader on the root. Field, OptionalField and AsArray derive
 * child readers that share the document but start their own list of read keys. The As... methods
 * convert the node itself, and the keyed shorthands are a lookup followed by one of them. Finish
 * compares an object's keys with that list, so it belongs after the reads, on the same reader or a
 * copy.
 */
#include "engine/json_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace engine {

namespace {

// Prints through the JSON writer, so a bound looks like a number in the file: 0.5 gives "0.5",
// where std::to_string would give "0.500000".
std::string Number(double v) {
    Json j = v;
    return j.dump();
}

std::string RangeText(const Json& node, const std::string& lo, const std::string& hi) {
    return node.dump() + " is out of range [" + lo + ", " + hi + "]";
}

// Gives 0 to 15 for a hex digit in either case, or -1 for another character, which AsColor turns
// into a failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// `node` must point into `doc`, since sharing the document is what keeps the raw pointer valid.
// The list of read keys starts empty for a reader built here; copies made later share it.
JsonReader::JsonReader(std::shared_ptr<const Json> doc, const Json* node, std::string file, std::string path)
    : doc_(std::move(doc)),
      node_(node),
      file_(std::move(file)),
      path_(std::move(path)),
      used_(std::make_shared<std::vector<std::string>>()) {}

namespace {

// Builds the document from the parser's events, so every fault the library meets, and the ones it lets
// through (a key given twice, a NUL inside a string, nesting without end), is reported with the field it
// happened in. Stops at the first fault, leaving its message in `error`.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
public:
    DocumentBuilder(Json& root, const std::string& text) : root_(root), text_(text) {}

    std::string error;

    bool null() override { return Value(nullptr); }
    bool boolean(bool v) override { return Value(v); }
    bool number_integer(number_integer_t v) override { return Value(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value(v); }
    bool number_float(number_float_t v, const string_t&) override { return Value(v); }
    bool string(string_t& v) override {
        if (v.find('\0') != std::string::npos) return Fault(ValuePath(), "text holds a NUL character");
        return Value(std::move(v));
    }
    bool binary(binary_t&) override { return Fault(ValuePath(), "unexpected binary value"); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    // The set catches a repeat before its value is read. The key then waits in the frame, where
    // ValuePath uses it for messages and Place takes it when the value arrives.
    bool key(string_t& k) override {
        Frame& f = stack_.back();
        const std::string path = f.path.empty() ? k : f.path + "." + k;
        if (k.find('\0') != std::string::npos) return Fault(path, "field name holds a NUL character");
        if (!f.keys.insert(k).second) return Fault(path, "duplicate key \"" + k + "\"");
        f.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // 406 is the library's id for a number too large for a double. The syntax is fine there,
        // so the field is named instead of a line and column.
        if (e.id == 406) return Fault(ValuePath(), "number out of range");
        // `position` counts from 1 and points at the character that broke the parse.
        size_t end = std::min<size_t>(position == 0 ? 0 : position - 1, text_.size());
        int line = 1, column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error = "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column);
        return false;
    }

private:
    // One open container. `node` points into the parent's storage, which could move if the parent
    // grew; it can't while this frame is on the stack, because values are added to the top frame
    // only.
    struct Frame {
        Json* node;
        std::string path;
        std::string key;                       // the field being read, in an object
        std::unordered_set<std::string> keys;  // the object's keys so far
    };

    // The path of the value about to be added.
    std::string ValuePath() const {
        if (stack_.empty()) return "";
        const Frame& f = stack_.back();
        // The current size is the index the next element will get: with two elements already in
        // "levels" this gives "levels[2]".
        if (f.node->is_array()) return f.path + "[" + std::to_string(f.node->size()) + "]";
        return f.path.empty() ? f.key : f.path + "." + f.key;
    }

    bool Fault(const std::string& path, const std::string& what) {
        error = path.empty() ? what : path + ": " + what;
        return false;
    }

    // Adds the value where the parser is; returns where it went.
    Json* Place(Json&& v) {
        // No open container means this is the root value, which may also be a bare scalar.
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& f = stack_.back();
        if (f.node->is_array()) {
            f.node->push_back(std::move(v));
            return &f.node->back();
        }
        // The key is known to be new: append it rather than search the object for it.
        auto& fields = static_cast<Json::object_t::Container&>(f.node->get_ref<Json::object_t&>());
        fields.emplace_back(std::move(f.key), std::move(v));
        return &fields.back().second;
    }

    // Counts the value about to be added: a file of a few characters per value would otherwise
    // cost some thirty times its size in memory before any loader could refuse it.
    bool Count() {
        // The count goes up first, so value number 100000 is accepted and number 100001 is
        // refused.
        if (++values_ <= JsonReader::kMaxValues) return true;
        return Fault(ValuePath(), "more than " + std::to_string(JsonReader::kMaxValues) + " values in one file");
    }

    template <typename T>
    bool Value(T&& v) {
        if (!Count()) return false;
        Place(Json(std::forward<T>(v)));
        return true;
    }

    bool Open(Json&& container) {
        // Tested before the push: with 64 containers open, one more is refused.
        if (stack_.size() >= JsonReader::kMaxDepth)
            return Fault(ValuePath(),
                         "nested deeper than " + std::to_string(JsonReader::kMaxDepth) + " levels");
        if (!Count()) return false;
        // Taken before Place, which moves the key out of the parent's frame or lengthens its array
        // and so would change the answer.
        std::string path = ValuePath();
        Json* node = Place(std::move(container));
        stack_.push_back({node, std::move(path), {}, {}});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    const std::string& text_;
    std::vector<Frame> stack_;
    size_t values_ = 0;
};

}  // namespace

JsonReader JsonReader::Parse(const std::string& text, const std::string& file) {
    // Checked first, so an oversized text is never parsed. The shift by 20 turns bytes into
    // megabytes: 8 * 1024 * 1024 becomes 8.
    if (text.size() > kMaxFileBytes)
        throw DataError(file + ": the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    auto doc = std::make_shared<Json>();
    DocumentBuilder builder(*doc, text);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &builder);
    } catch (const Json::exception& e) {
        // The builder stops every fault it is told of; this is the last line for anything else.
        throw DataError(file + ": unreadable JSON (" + e.what() + ")");
    }
    // A handler that returns false ends the parse, and its message holds the field but not the
    // file, which is added here.
    if (!ok) throw DataError(file + ": " + (builder.error.empty() ? "malformed JSON" : builder.error));
    // Taken before the move: function arguments have no fixed order of evaluation, so doc.get()
    // inside the call could see an emptied pointer.
    const Json* node = doc.get();
    return JsonReader(std::move(doc), node, file, "");
}

void JsonReader::Fail(const std::string& what) const {
    throw DataError(file_ + ": " + (path_.empty() ? "" : path_ + ": ") + what);
}

void JsonReader::FailField(const std::string& key, const std::string& what) const {
    throw DataError(file_ + ": " + ChildPath(key) + ": " + what);
}

std::string JsonReader::ChildPath(const std::string& key) const {
    return path_.empty() ? key : path_ + "." + key;
}

JsonReader JsonReader::Child(const Json& node, std::string path) const {
    return JsonReader(doc_, &node, file_, std::move(path));
}

// Field and OptionalField both look keys up here. A hit marks the key as read, even if converting
// its value fails later. An absent key gives null, and the caller chooses between an error and a
// default.
const Json* JsonReader::Find(const std::string& key) const {
    if (!node_->is_object()) Fail("expected an object");
    auto it = node_->find(key);
    if (it == node_->end()) return nullptr;
    if (std::find(used_->begin(), used_->end(), key) == used_->end()) used_->push_back(key);
    return &*it;
}

// Doesn't mark the key as read, so a field only tested with Has is still reported by Finish. A
// node that isn't an object gives false, not an error.
bool JsonReader::Has(const std::string& key) const {
    return node_->is_object() && node_->contains(key);
}

// Finish on this object finds nothing left after this call, so refusing unwanted names falls to
// the caller.
std::vector<std::string> JsonReader::Keys() const {
    if (!node_->is_object()) Fail("expected an object");
    std::vector<std::string> keys;
    for (auto it = node_->begin(); it != node_->end(); ++it) keys.push_back(it.key());
    *used_ = keys;
    return keys;
}

int JsonReader::AsInt(int min, int max) const {
    // A literal with a fraction or exponent, such as 3.0, is a float to the parser and is refused.
    if (!node_->is_number_integer()) Fail("expected an integer");
    // The max < 0 test must come before the cast: -1 as an unsigned 64-bit value is the largest
    // there is and would let everything through. With the default max of 2147483647, 3000000000
    // fails the second test.
    if (node_->is_number_unsigned()) {
        auto u = node_->get<std::uint64_t>();
        // Non-negative literals parse as unsigned: check both ends here too.
        if (max < 0 || u > static_cast<std::uint64_t>(max) || static_cast<std::int64_t>(u) < min)
            Fail(RangeText(*node_, std::to_string(min), std::to_string(max)));
        return static_cast<int>(u);
    }
    auto v = node_->get<std::int64_t>();
    if (v < min || v > max) Fail(RangeText(*node_, std::to_string(min), std::to_string(max)));
    return static_cast<int>(v);
}

float JsonReader::AsFloat(float min, float max) const {
    if (!node_->is_number()) Fail("expected a number");
    double v = node_->get<double>();
    // Compared as a double before narrowing, so 1e39 fails here instead of overflowing the float.
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(v >= min && v <= max)) Fail(RangeText(*node_, Number(min), Number(max)));
    return static_cast<float>(v);
}

bool JsonReader::AsBool() const {
    if (!node_->is_boolean()) Fail("expected true or false");
    return node_->get<bool>();
}

std::string JsonReader::AsString() const {
    if (!node_->is_string()) Fail("expected a string");
    return node_->get<std::string>();
}

// Each element gets its own list of read keys, so Finish has to be called on each element's
// reader.
std::vector<JsonReader> JsonReader::AsArray() const {
    if (!node_->is_array()) Fail("expected an array");
    std::vector<JsonReader> out;
    out.reserve(node_->size());
    for (size_t i = 0; i < node_->size(); ++i)
        out.push_back(Child((*node_)[i], path_ + "[" + std::to_string(i) + "]"));
    return out;
}

Vector2 JsonReader::AsVec2() const {
    // The length is checked first, so a wrong count is reported for the whole node, while a bad
    // element is named by its index.
    if (!node_->is_array() || node_->size() != 2) Fail("expected [x, y]");
    auto e = AsArray();
    return {e[0].AsFloat(), e[1].AsFloat()};
}

Vector3 JsonReader::AsVec3() const {
    if (!node_->is_array() || node_->size() != 3) Fail("expected [x, y, z]");
    auto e = AsArray();
    return {e[0].AsFloat(), e[1].AsFloat(), e[2].AsFloat()};
}

engine::Color JsonReader::AsColor() const {
    static const char* kExpected = "expected [r, g, b, a] or \"#RRGGBB\"";
    if (node_->is_string()) {
        const std::string& s = node_->get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(kExpected);
        float c[4] = {1, 1, 1, 1};
        // Steps over the digit pairs after '#': i = 0, 2, 4 read characters 1-2, 3-4 and 5-6, and
        // i / 2 picks the channel. "#FF8000" gives 255, 128 and 0, so 1, about 0.502 and 0, with
        // alpha left at 1. With nine characters, i = 6 reads alpha too.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) Fail(kExpected);
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (!node_->is_array() || node_->size() != 4) Fail(kExpected);
    auto e = AsArray();
    return {e[0].AsFloat(0, 1), e[1].AsFloat(0, 1), e[2].AsFloat(0, 1), e[3].AsFloat(0, 1)};
}

JsonReader JsonReader::Field(const std::string& key) const {
    const Json* node = Find(key);
    // FailField doesn't return, so the node is non-null below.
    if (!node) FailField(key, "missing field");
    return Child(*node, ChildPath(key));
}

std::optional<JsonReader> JsonReader::OptionalField(const std::string& key) const {
    const Json* node = Find(key);
    if (!node) return std::nullopt;
    return Child(*node, ChildPath(key));
}

int JsonReader::Int(const std::string& key, int min, int max) const {
    return Field(key).AsInt(min, max);
}
float JsonReader::Float(const std::string& key, float min, float max) const {
    return Field(key).AsFloat(min, max);
}
bool JsonReader::Bool(const std::string& key) const {
    return Field(key).AsBool();
}
std::string JsonReader::String(const std::string& key) const {
    return Field(key).AsString();
}
Vector2 JsonReader::Vec2(const std::string& key) const {
    return Field(key).AsVec2();
}
Vector3 JsonReader::Vec3(const std::string& key) const {
    return Field(key).AsVec3();
}
engine::Color JsonReader::Color(const std::string& key) const {
    return Field(key).AsColor();
}
std::vector<JsonReader> JsonReader::Array(const std::string& key) const {
    return Field(key).AsArray();
}

// Checks the type at once, so a wrong node is reported even if the caller reads nothing from it.
JsonReader JsonReader::Object(const std::string& key) const {
    JsonReader r = Field(key);
    if (!r.IsObject()) r.Fail("expected an object");
    return r;
}

// The bounds apply to a value from the file; the default is returned unchecked. An explicit null
// counts as present and fails the type check.
int JsonReader::IntOr(const std::string& key, int defaultValue, int min, int max) const {
    auto f = OptionalField(key);
    return f ? f->AsInt(min, max) : defaultValue;
}
float JsonReader::FloatOr(const std::string& key, float defaultValue, float min, float max) const {
    auto f = OptionalField(key);
    return f ? f->AsFloat(min, max) : defaultValue;
}
std::string JsonReader::StringOr(const std::string& key, const std::string& defaultValue) const {
    auto f = OptionalField(key);
    return f ? f->AsString() : defaultValue;
}
engine::Color JsonReader::ColorOr(const std::string& key, engine::Color defaultValue) const {
    auto f = OptionalField(key);
    return f ? f->AsColor() : defaultValue;
}
std::vector<JsonReader> JsonReader::ArrayOr(const std::string& key) const {
    auto f = OptionalField(key);
    return f ? f->AsArray() : std::vector<JsonReader>{};
}

// Covers this object's own keys only: a nested object needs Finish on the reader its fields were
// read through, since another Field call makes one with an empty list.
void JsonReader::Finish() const {
    if (!node_->is_object()) return;
    for (auto it = node_->begin(); it != node_->end(); ++it) {
        if (std::find(used_->begin(), used_->end(), it.key()) == used_->end())
            FailField(it.key(), "unknown field");
    }
}

}  // namespace engine
