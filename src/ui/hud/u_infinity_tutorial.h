// The first-touch hint ("drag to move"): gone at the first tap-down of the stage.
#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"

class UInfinityTutorial : public engine::Behaviour {
protected:
    void Start() override;
};

namespace engine {
class RectTransform;
}

// The hint's hand: its fingertip traces the figure-eight drawn under it, in unscaled time.
class HintHandMotion : public engine::Behaviour {
public:
    engine::Vector2 center{};            // the figure's middle, anchored units
    engine::Vector2 halfSize{260, 130};  // the figure's half width and half height
    engine::Vector2 tipOffset{-4, 79};   // fingertip from the hand's pivot
    float period = 2.4f;                 // seconds per loop

protected:
    void Awake() override;
    void Update() override;

private:
    engine::RectTransform* rect_ = nullptr;  // same object
    float phase_ = 0;
};
