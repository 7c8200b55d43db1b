// The crowd's on-screen feedback: the power above its head and a short "+N" on every gain.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "crowd/color_scheme_name.h"

class CharactersInsideController;

// Shows the crowd's power; follows every change of its health.
class CrowdHealthLabel : public engine::Behaviour {
public:
    engine::Label* label = nullptr;  // the one on the same object when not set
    const std::string& Text() const { return text_; }

protected:
    void Start() override;

private:
    void Show(int realPower);
    engine::Ref<CharactersInsideController> controller_;
    std::string text_;
};

// Announces each gain as "+N" for a moment.
class CrowdGainAnnouncer : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 0.8f;
    engine::Label* label = nullptr;
    const std::string& Text() const { return text_; }
    bool IsShowing() const { return showing_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void Announce(int gain);
    engine::Task HideLater();
    engine::Ref<CharactersInsideController> controller_;
    engine::TaskHandle hideTask_{};
    std::string text_;
    bool showing_ = false;
};

// Gives the crowd's ring (the drawn group circle) the crowd's colour, following colour changes.
class CrowdRingTint : public engine::Behaviour {
protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<CharactersInsideController> controller_;
    bool tinted_ = false;
    ColorSchemeName shown_ = ColorSchemeName::Blue;
};
