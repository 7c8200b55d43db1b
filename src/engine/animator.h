// Animator stand-in: named states with cross-fades. The renderer reads the state to pose figures.
//
// A cross-fade makes the new state current at once and blends the drawn pose from the previous
// state over the fade's duration of scaled time (so a paused game holds the blend where it is).
// Each state keeps the time it became current, so a pose keeps moving while it fades out.
// Names are hashed once per change: per-frame readers compare numbers, not strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/behaviour.h"

namespace engine {

class Animator final : public Behaviour {
public:
    // FNV-1a of the state's name.
    static constexpr uint32_t StateHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<uint8_t>(c);
            h *= 16777619u;
        }
        return h;
    }

    // Starts blending to `state` over `duration` seconds; the state is current at once.
    // Asking for the state already current changes nothing drawn. Mid-blend, going back to the
    // state faded from reverses the blend from where it is; another state blends in from
    // whichever of the two weighed more.
    void CrossFade(const std::string& state, float duration);
    const std::string& CurrentState() const { return state_; }
    const std::string& PreviousState() const { return previous_; }  // current before the last fade
    double StateStartTime() const { return stateStart_; }
    float FadeDuration() const { return fade_; }
    int CrossFadeCount() const { return crossFades_; }

    // What the renderer blends: the current state and the one faded from (by hash), the times
    // they began, and how much of the current state is drawn at world time `now`: 0 when a fade
    // starts, 1 once it is over.
    uint32_t CurrentStateHash() const { return stateHash_; }
    uint32_t FadeFromStateHash() const { return fromHash_; }
    double FadeFromStartTime() const { return fromStart_; }
    float BlendWeight(double now) const;
    float BlendWeight() const;

private:
    std::string state_ = "Idle";
    std::string previous_;
    uint32_t stateHash_ = StateHash("Idle");
    uint32_t fromHash_ = StateHash("Idle");
    double stateStart_ = 0;
    double fromStart_ = 0;
    double fadeStart_ = 0;
    float fade_ = 0;
    int crossFades_ = 0;
};

}  // namespace engine
