// Five quick taps in the screen's top-left corner open the developer cheat menu ("CheatScene").
// Added only in the interactive window, never where the autopilot taps.
#pragma once

#include <array>

#include "engine/behaviour.h"

class CheatGesture : public engine::Behaviour {
public:
    static constexpr int kTaps = 5;
    static constexpr double kWithinSeconds = 3.0;  // real time from the first tap to the fifth
    static constexpr float kCornerShare = 0.12f;   // of the screen's width and height

protected:
    void Update() override;

private:
    std::array<double, kTaps> taps_{};
    int count_ = 0;
};
