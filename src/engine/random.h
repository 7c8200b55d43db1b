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
    // The whole state, to carry a sequence on from where another left it (a replay's start).
    void GetState(uint64_t& a, uint64_t& b) const {
        a = state_[0];
        b = state_[1];
    }
    void SetState(uint64_t a, uint64_t b) {
        state_[0] = a;
        state_[1] = b;
    }
    uint32_t NextU32();
    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max] inclusive.
    float Range(float min, float max);
    float Value();  // [0, 1] inclusive
    Vector3 InsideUnitSphere();
    template <class T>
    void Shuffle(std::vector<T>& v) {  // Fisher-Yates
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[static_cast<size_t>(Range(0, static_cast<int>(i)))]);
    }

private:
    uint64_t state_[2];
};

// The game's source: the simulation's draws only. Each stage reseeds it from its match seed.
Random& Rng();
// Draws that must never shift the game's: sounds and screen effects.
Random& EffectsRng();

}  // namespace engine
