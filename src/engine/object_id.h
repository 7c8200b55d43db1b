#pragma once

#include <cstdint>

namespace engine {

// Index into the world's object table plus the generation of the slot; a stale id (the object
// was destroyed and the slot reused) no longer matches. Generation 0 is never live.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    bool operator==(const ObjectId&) const = default;
};

}  // namespace engine
