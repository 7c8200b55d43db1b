#include "engine/animator.h"

#include <algorithm>
#include <utility>

#include "engine/world.h"

namespace engine {

float Animator::BlendWeight(double now) const {
    if (previous_.empty() || !(fade_ > 0)) return 1;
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
    if (state == state_) return;  // already the pose being drawn towards
    if (w < 1 && state == previous_) {
        // Back to where the blend came from: run it in reverse from the same mix.
        std::swap(state_, previous_);
        std::swap(stateHash_, previousHash_);
        std::swap(stateStart_, previousStart_);
        fade_ = fade;
        fadeStart_ = now - static_cast<double>(1 - w) * fade;
        return;
    }
    if (w >= 0.5f) {
        previous_ = std::move(state_);
        previousHash_ = stateHash_;
        previousStart_ = stateStart_;
    }  // otherwise the previous state still weighs more and stays the one faded from
    state_ = state;
    stateHash_ = StateHash(state_);
    stateStart_ = now;
    fadeStart_ = now;
    fade_ = fade;
}

}  // namespace engine
