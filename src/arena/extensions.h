// Small helpers the arena's spawners share.
#pragma once

#include <vector>

#include "engine/random.h"

namespace Extensions {

// Random cyclic permutation (Sattolo): with two or more elements no element keeps its index, so a
// shuffled list of spawn points never leaves the first one where it was authored.
template <class T>
void Shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) {
        size_t j = static_cast<size_t>(engine::Rng().Range(0, static_cast<int>(i - 1)));
        std::swap(v[i - 1], v[j]);
    }
}

}  // namespace Extensions
