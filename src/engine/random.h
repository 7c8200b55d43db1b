// One seedable random source for the whole game, so a headless run with --seed repeats exactly.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5EEDu) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max] inclusive.
    float Range(float min, float max);
    float Value();  // [0, 1] inclusive
    Vector3 InsideUnitSphere();
    template <class T>
    void Shuffle(std::vector<T>& v) {  // Fisher-Yates
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<size_t>(Range(0, static_cast<int>(i)))]);
    }

private:
    uint64_t state_[2];
};

// The game's source.
Random& Rng();

}  // namespace engine
