// The crowd's on-screen feedback: the power above its head (dark bold digits on a light pill, so
// it reads on the pale floor at any camera distance), a short "+N" on every gain that floats up
// beside it and fades, and a small name tag over a bot's crowd.
#pragma once

#include <string>

#include "crowd/color_scheme_name.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ui.h"

class CharactersInsideController;

namespace crowd_labels {
// Sizes in pixels of a 1920-pixel-high screen (world labels do not shrink with distance).
inline constexpr float kPowerFontSize = 58;
inline constexpr engine::Color kPowerColor{0.07f, 0.08f, 0.12f, 1};
inline constexpr engine::Color kPowerPill{1, 1, 1, 0.92f};
inline constexpr float kGainFontSize = 46;
inline constexpr engine::Color kGainColor{0.05f, 0.45f, 0.15f, 1};
inline constexpr engine::Color kGainPill{0.9f, 1, 0.9f, 0.9f};
inline constexpr engine::Vector2 kGainStart{105, 8};  // right of the power pill
inline constexpr float kGainRise = 70;
inline constexpr float kNameFontSize = 30;
inline constexpr engine::Color kNameColor{1, 1, 1, 1};
inline constexpr engine::Color kNamePill{0.08f, 0.1f, 0.16f, 0.72f};
inline constexpr engine::Vector2 kNameOffset{0, 62};  // above the power pill
// Gives a label over the crowd one of the three looks.
void StylePower(engine::Label& label);
void StyleGain(engine::Label& label);
void StyleName(engine::Label& label);
}  // namespace crowd_labels

// Shows the crowd's power; follows every change of its health, with a short punch on each rise.
class CrowdHealthLabel : public engine::Behaviour {
public:
    engine::Label* label = nullptr;  // the one on the same object when not set
    const std::string& Text() const { return text_; }

protected:
    void Start() override;

private:
    void Show(int realPower);
    engine::Task Punch();
    engine::Ref<CharactersInsideController> controller_;
    std::string text_;
    int shown_ = 0;
    float baseFontSize_ = 0;
    engine::TaskHandle punchTask_{};
};

// Announces each gain as "+N" for a moment, rising and fading out.
class CrowdGainAnnouncer : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 0.8f;
    engine::Label* label = nullptr;
    const std::string& Text() const { return text_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void Announce(int gain);
    engine::Task FloatAndHide();
    engine::Ref<CharactersInsideController> controller_;
    engine::TaskHandle hideTask_{};
    std::string text_;
};

// The leader's name tag (CrowdOwner::NameTag); follows a rename, hidden when the name is empty.
class CrowdNameTag : public engine::Behaviour {
public:
    engine::Label* label = nullptr;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<CharactersInsideController> controller_;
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
