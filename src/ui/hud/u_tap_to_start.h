// The tap-to-start button: the first tap of a stage starts gameplay.
#pragma once

#include "engine/behaviour.h"

class UTapToStart : public engine::Behaviour {
public:
    void OnTapToStartClick();

protected:
    void Awake() override;  // binds to the Button on this object
};
