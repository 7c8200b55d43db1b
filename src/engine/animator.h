// Animator stand-in: named states with cross-fades. The renderer reads the state to pose figures.
#pragma once

#include <string>

#include "engine/behaviour.h"

namespace engine {

class Animator final : public Behaviour {
public:
    // Starts blending to `state` over `duration` seconds; the state is current at once.
    void CrossFade(const std::string& state, float duration);
    const std::string& CurrentState() const { return state_; }
    const std::string& PreviousState() const { return previous_; }
    double StateStartTime() const { return stateStart_; }
    float FadeDuration() const { return fade_; }
    int CrossFadeCount() const { return crossFades_; }

private:
    std::string state_ = "Idle";
    std::string previous_;
    double stateStart_ = 0;
    float fade_ = 0;
    int crossFades_ = 0;
};

}  // namespace engine
