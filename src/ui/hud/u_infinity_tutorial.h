// The first-touch hint ("drag to move"): gone at the first tap-down of the stage.
#pragma once

#include "engine/behaviour.h"

class UInfinityTutorial : public engine::Behaviour {
protected:
    void Start() override;
};
