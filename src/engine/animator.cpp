#include "engine/animator.h"

#include <algorithm>
#include <utility>

#include "engine/world.h"

namespace engine {

float Animator::BlendWeight(double now) const {
    if (!(fade_ > 0)) return 1;
    const double w = (now - fadeStart_) / fade_;
    return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

float Animator::BlendWeight() const {
    return BlendWeight(GetWorld().Time().time);
}

void Animator::CrossFade(const std::string& state, float duration) {
    ++crossFades_;
    const double now = GetWorld().Time().time;
    const float fade = std::max(duration, 0.0f);
    const float w = BlendWeight(now);
    previous_ = state_;
    if (state == state_) return;  // already the pose being drawn towards
    const uint32_t hash = StateHash(state);
    state_ = state;
    if (w < 1 && hash == fromHash_) {
        // Back to where the blend came from: run it in reverse from the same mix.
        std::swap(stateHash_, fromHash_);
        std::swap(stateStart_, fromStart_);
        fade_ = fade;
        fadeStart_ = now - static_cast<double>(1 - w) * fade;
        return;
    }
    if (w >= 0.5f) {
        fromHash_ = stateHash_;
        fromStart_ = stateStart_;
    }  // otherwise the pose faded from still weighs more and stays the one faded from
    stateHash_ = hash;
    stateStart_ = now;
    fadeStart_ = now;
    fade_ = fade;
}

}  // namespace engine
