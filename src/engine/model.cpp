/*
 * Turns the bytes of a binary glTF into a checked Model and keeps finished models for later
 * lookups. ReadModel checks the container's lengths, lets tinygltf parse it, then has
 * model_read::Read fill the Model; a fault found at any of these stages is thrown as a DataError.
 * ModelLibrary::Load files the result under both path and name, while Find searches names alone,
 * so it gives null until a Load of that name has succeeded.
 */
#include "engine/model.h"

#include <cmath>
#include <cstring>

#include "engine/assets.h"
#include "engine/data_error.h"
#include "engine/model_gltf.h"
#include "engine/model_read.h"

namespace engine {
namespace {

// Copies the bytes because `at` need not be aligned for a uint32_t. The caller makes sure that at
// + 4 lies within b.
uint32_t U32(const std::string& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;  // glTF is little-endian, as is every host we build for
}

// The container's header and chunks, checked before the parser sees them.
void CheckContainer(const std::string& bytes, const std::string& file) {
    auto fail = [&](const std::string& what) { throw DataError(file + ": " + what); };
    // 12 bytes of file header and 8 of the first chunk's header: with 20 present, the fixed reads
    // at 4, 8, 12 and 16 stay in range.
    if (bytes.size() < 20) fail("not a glTF binary (" + std::to_string(bytes.size()) + " bytes)");
    if (bytes.compare(0, 4, "glTF") != 0) fail("not a glTF binary (no \"glTF\" at its start)");
    if (U32(bytes, 4) != 2) fail("glTF binary version " + std::to_string(U32(bytes, 4)) + ", expected 2");
    const uint32_t total = U32(bytes, 8);
    if (total != bytes.size())
        fail("truncated or padded: the header says " + std::to_string(total) + " bytes, the file has " +
             std::to_string(bytes.size()));
    // Held in 64 bits so that adding 20 cannot wrap: in 32 bits a length of 4294967295 would give
    // 19 and pass the size check.
    const uint64_t jsonLength = U32(bytes, 12);
    if (U32(bytes, 16) != 0x4E4F534Au) fail("the first chunk is not JSON");
    if (20 + jsonLength > bytes.size()) fail("the JSON chunk runs past the end of the file");
    const uint64_t next = 20 + jsonLength;
    // A file may end after its JSON chunk; otherwise a further 8-byte chunk header must fit. With
    // 100 bytes and a JSON length of 76, next is 96 and 104 is too far.
    if (next == bytes.size()) return;
    if (next + 8 > bytes.size()) fail("a chunk header is cut short");
    if (next + 8 + U32(bytes, static_cast<size_t>(next)) > bytes.size())
        fail("the binary chunk runs past the end of the file");
}

std::string FirstLine(const std::string& s) {
    std::string line = s.substr(0, s.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line.empty() ? "unreadable" : line;
}

}  // namespace

// The pointer leads into `clips`, so it is good only while the model lives and that vector is
// unchanged.
const ModelClip* Model::Clip(const std::string& name) const {
    for (const ModelClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

int Model::TriangleCount() const {
    size_t n = 0;
    for (const ModelPrimitive& p : primitives) n += p.indices.size() / 3;
    return static_cast<int>(n);
}

std::shared_ptr<const Model> ReadModel(const std::string& bytes, const std::string& file) {
    CheckContainer(bytes, file);
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string err, warn;
    const bool ok =
        loader.LoadBinaryFromMemory(&gltf, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                    static_cast<unsigned int>(bytes.size()));
    if (!ok) throw DataError(file + ": malformed glTF: " + FirstLine(err));
    auto model = std::make_shared<Model>();
    model->file = file;
    model_read::Read(gltf, file, *model);
    return model;
}

ModelLibrary& ModelLibrary::Shared() {
    static ModelLibrary library;
    return library;
}

bool ModelLibrary::IsBuiltIn(const std::string& mesh) {
    for (const char* name : {"cube", "border", "ground", "ring", "disc", "zone"})
        if (mesh == name) return true;
    return false;
}

std::shared_ptr<const Model> ModelLibrary::Load(const Assets& assets, const std::string& name) {
    // Neither '.' nor '/' passes, so the name can only form a path directly inside models/.
    bool plain = !name.empty() && name.size() <= 64;
    for (char c : name)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-');
    if (!plain) throw DataError("model name \"" + name + "\": expected lower-case letters, digits, _ or -");
    const std::string relative = FileOf(name);
    // The root is part of the key, so one name under two data folders gives two entries.
    const std::string key = assets.Root() + "/" + relative;
    auto found = byPath_.find(key);
    if (found != byPath_.end()) {
        // A cache hit updates the name too: after loading from folder A, then B, then A again,
        // Find must return A's model.
        byName_[name] = found->second;
        return found->second;
    }
    std::shared_ptr<const Model> model = ReadModel(assets.ReadBytes(relative), Assets::DisplayName(relative));
    // Reached only once ReadModel has returned, so a failed read leaves both maps as they were and
    // a later Load tries again.
    byPath_[key] = model;
    byName_[name] = model;
    return model;
}

const std::vector<std::string>& ModelLibrary::MemberClips() {
    static const std::vector<std::string> clips{"idle", "run", "fight", "cheer", "fall", "merge"};
    return clips;
}

std::shared_ptr<const Model> ModelLibrary::LoadWithClips(const Assets& assets, const std::string& name,
                                                         const std::vector<std::string>& clips) {
    std::shared_ptr<const Model> model = Load(assets, name);
    // Stops at the first clip that is missing. The model itself is already in the library by then,
    // so Find still returns it.
    for (const std::string& clip : clips)
        if (!model->Clip(clip)) throw DataError(model->file + " has no clip \"" + clip + "\"");
    return model;
}

std::shared_ptr<const Model> ModelLibrary::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace engine
