/*
 * Walks the world's root objects depth first and folds each one that is not scenery into a single
 * running 64-bit hash, so visiting order matters as much as the values. A scenery object is
 * skipped together with everything below it.
 */
#include "engine/state_hash.h"

#include <cstring>

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {
namespace {

// FNV-1a, 64 bits: simple and the same everywhere.
struct Fnv {
    uint64_t h = 14695981039346656037ull;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    void Float(float f) {
        // Copies out the bit pattern, so 0.0 and -0.0 hash differently although they compare
        // equal.
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
};

void Add(Fnv& fnv, const GameObject& object) {
    const std::string& name = object.Name();
    fnv.Bytes(name.data(), name.size());
    const unsigned char active = object.ActiveInHierarchy() ? 1 : 0;
    fnv.Bytes(&active, 1);
    const Transform& t = object.GetTransform();
    const Vector3 p = t.LocalPosition(), s = t.LocalScale();
    const Quaternion q = t.LocalRotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) fnv.Float(f);
    // Hashing the child count before the children keeps nesting visible: B under A and B beside A
    // give different values.
    uint64_t children = 0;
    for (const Transform* child : t.Children()) children += child->GetGameObject().IsScenery() ? 0 : 1;
    fnv.Bytes(&children, sizeof children);
    for (const Transform* child : t.Children())
        if (!child->GetGameObject().IsScenery()) Add(fnv, child->GetGameObject());
}

}  // namespace

uint64_t StateHash(const World& world) {
    Fnv fnv;
    for (const GameObject* root : world.Roots())
        if (!root->IsScenery()) Add(fnv, *root);
    return fnv.h;
}

}  // namespace engine
