// Button motion, all in unscaled time so it plays while the game is paused: the button grows in
// from zero, then pulses without end; a tap squashes it and only then raises the real action
// (OnButtonClickEvent). Taps during the appearance do nothing. Bind the button to OnButtonClick.
#pragma once

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/math.h"
#include "frame/ui_settings.h"

namespace engine {
class RectTransform;
}

class UButtonAnimation : public engine::Behaviour {
public:
    engine::Event<> OnButtonClickEvent;
    ButtonAnimationSettings buttonAnimSettings;  // from the game configuration at creation

    bool IsInitialized() const { return isInitialized_; }
    engine::Vector3 StartScale() const { return startScale_; }

    void OnButtonClick();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Init();
    void EnableButtonPunching();

    engine::RectTransform* buttonTransform_ = nullptr;
    bool isInitialized_ = false;
    engine::Vector3 startScale_{1, 1, 1};
};
