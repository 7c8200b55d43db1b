// A fingerprint of a world's state: every object in hierarchy order, its name, whether it is
// active, and the bits of its local position, rotation and scale; scenery left out. Two hosts that simulated
// the same frames with the same floats give the same value; one differing bit changes it.
#pragma once

#include <cstdint>

namespace engine {
class World;

uint64_t StateHash(const World& world);

}  // namespace engine
