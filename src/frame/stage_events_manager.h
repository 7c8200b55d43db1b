// Stage-wide tap events from the primary pointer (first touch, or the main mouse button), and the
// event by which the shop says whether the visual shop is open. One per stage.
//
// Each frame raises at most one tap event: down on the frame of the press (even if it was released
// in the same frame), hold on every later frame while held, up on the frame of the release.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/math.h"

class StageEventsManager : public engine::Behaviour {
public:
    class IntEvent : public engine::Event<int> {};
    class FloatEvent : public engine::Event<float> {};
    class BoolEvent : public engine::Event<bool> {};
    class StringEvent : public engine::Event<std::string> {};
    class Vector3Event : public engine::Event<engine::Vector3> {};
    class TransformEvent : public engine::Event<engine::Transform*> {};

    // True when the visual shop opens, false when the upgrade shop is shown instead.
    BoolEvent& OnVisualShopOpenEvent() { return onVisualShopOpenEvent_; }
    engine::Event<> OnTapDownEvent;
    engine::Event<> OnTapHoldEvent;
    engine::Event<> OnTapUpEvent;

protected:
    void Update() override;

private:
    BoolEvent onVisualShopOpenEvent_;
};
