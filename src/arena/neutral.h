// A pickup: the first crowd whose trigger circle touches it gains `power` members; later contacts
// before its removal at the end of the frame give nothing.
#pragma once

#include <cstdint>

#include "engine/behaviour.h"

class Neutral final : public engine::Behaviour {
public:
    int32_t power = 1;
    bool IsActivated() const { return isActivated_; }

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool isActivated_ = false;
};
