// The level label: "LEVEL " and the one-based level number.
#pragma once

#include "engine/behaviour.h"

class ULevelNumber : public engine::Behaviour {
protected:
    void Awake() override;
};
