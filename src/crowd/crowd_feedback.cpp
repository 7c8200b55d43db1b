/*
 * Keeps a crowd's labels and ring in step with its controller. The power label and the gain
 * announcer listen to the health's change event and animate in a per-frame task, while the name
 * tag and the ring tint compare the owner's present value in LateUpdate and write only on a
 * difference. All four look up the controller among their parents in Start, so it has to be in
 * place by then.
 */
#include "crowd/crowd_feedback.h"

#include "crowd/characters_inside_controller.h"
#include "crowd/crowd_config.h"
#include "crowd/crowd_owner.h"
#include "engine/mesh_renderer.h"
#include "engine/number_format.h"
#include "engine/world.h"

namespace crowd_labels {

// The three looks set the same five fields, so one can be applied over another with nothing left
// behind.
void StylePower(engine::Label& label) {
    label.fontSize = kPowerFontSize;
    label.color = kPowerColor;
    label.pill = kPowerPill;
    label.bold = true;
    label.screenOffset = {};
}

void StyleGain(engine::Label& label) {
    label.fontSize = kGainFontSize;
    label.color = kGainColor;
    label.pill = kGainPill;
    label.bold = true;
    label.screenOffset = kGainStart;
}

void StyleName(engine::Label& label) {
    label.fontSize = kNameFontSize;
    label.color = kNameColor;
    label.pill = kNamePill;
    label.bold = false;
    label.screenOffset = kNameOffset;
}

}  // namespace crowd_labels

void CrowdHealthLabel::Start() {
    if (!label) label = GetGameObject().GetComponent<engine::Label>();
    controller_ = GetGameObject().GetComponentInParent<CharactersInsideController>(true);
    if (!controller_) return;
    if (label && controller_->CharacterBase() && controller_->CharacterBase()->IsPlayersCrowd())
        label->layoutPriority = 1;
    // The health raises no event at creation: read the starting power.
    Show(controller_->RealPower());
    controller_->Health().OnChangedValueEvent().AddListener(*this,
                                                            [this](int value, int, int) { Show(value); });
}

void CrowdHealthLabel::Show(int realPower) {
    // The shown power includes the character's bonus, like the rest of the game shows it.
    int power = realPower;
    // The argument is just the fallback for a crowd without an owner. Health stores its new value
    // before raising the event, so a CurrentPower that reads it here already sees the change.
    if (auto* c = controller_.Get(); c && c->CharacterBase()) power = c->CharacterBase()->CurrentPower();
    // An empty text_ marks the first call, so the starting power appears without a punch. Later,
    // 10 to 12 punches, while 12 to 9 only rewrites the text.
    const bool rose = !text_.empty() && power > shown_;
    shown_ = power;
    text_ = engine::FormatHud(power);
    if (label) label->text = text_;
    if (rose && label) {
        // Two punches at once would both write the font size, so the running one ends first.
        StopTask(punchTask_);
        punchTask_ = StartTask(Punch());
    }
}

engine::Task CrowdHealthLabel::Punch() {
    // Taken once: a punch that is cut short leaves the font enlarged, and reading it again would
    // make the label grow with each quick gain.
    if (baseFontSize_ <= 0) baseFontSize_ = label->fontSize;
    constexpr float kSeconds = 0.25f, kGrow = 0.3f;
    const double began = GetWorld().Time().time;
    for (;;) {
        const float t = static_cast<float>((GetWorld().Time().time - began) / kSeconds);
        if (t >= 1 || !label) break;
        // The growth falls off as a square: a size of 58 starts at 75.4 and is down to 62.35
        // halfway through.
        label->fontSize = baseFontSize_ * (1 + kGrow * (1 - t) * (1 - t));
        co_await engine::NextFrame();
    }
    if (label) label->fontSize = baseFontSize_;
    punchTask_ = {};
}

void CrowdGainAnnouncer::Awake() {
    if (!label) label = GetGameObject().GetComponent<engine::Label>();
    if (label) label->text.clear();
}

void CrowdGainAnnouncer::Start() {
    controller_ = GetGameObject().GetComponentInParent<CharactersInsideController>(true);
    if (!controller_) return;
    controller_->Health().OnChangedValueEvent().AddListener(*this, [this](int, int, int delta) {
        // Losses and zero changes raise the same event, so they are dropped here.
        if (delta > 0) Announce(delta);
    });
}

// Gains are not summed: +3 followed at once by +5 shows "+5", with its full time on screen.
void CrowdGainAnnouncer::Announce(int gain) {
    text_ = "+" + engine::FormatHud(gain);
    if (label) label->text = text_;
    StopTask(hideTask_);
    hideTask_ = StartTask(FloatAndHide());
}

engine::Task CrowdGainAnnouncer::FloatAndHide() {
    // A new gain restarts the rise from the bottom, fully opaque.
    const double began = GetWorld().Time().time;
    // Read from the constants and not from the label, which an interrupted run may have left half
    // faded.
    const float textAlpha = crowd_labels::kGainColor.a, pillAlpha = crowd_labels::kGainPill.a;
    for (;;) {
        const float t = static_cast<float>((GetWorld().Time().time - began) / kShowSeconds);
        if (t >= 1) break;
        if (label) {
            label->screenOffset = {crowd_labels::kGainStart.x,
                                   crowd_labels::kGainStart.y + crowd_labels::kGainRise * t};
            // Holds for the first half, then fades.
            const float fade = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
            // After 0.6 seconds t is 0.75: the label has risen to 8 + 70 * 0.75 = 60.5, and a fade
            // of 0.5 brings the pill's alpha from 0.9 to 0.45.
            label->color.a = textAlpha * fade;
            label->pill.a = pillAlpha * fade;
        }
        co_await engine::NextFrame();
    }
    // Puts back the look of StyleGain for the next gain. text_ is kept, so Text() still returns
    // the last announcement once the label is empty.
    if (label) {
        label->text.clear();
        label->color.a = textAlpha;
        label->pill.a = pillAlpha;
        label->screenOffset = crowd_labels::kGainStart;
    }
    hideTask_ = {};
}

void CrowdNameTag::Start() {
    if (!label) label = GetGameObject().GetComponent<engine::Label>();
    controller_ = GetGameObject().GetComponentInParent<CharactersInsideController>(true);
    // Fills in the name at once instead of waiting for the first LateUpdate.
    LateUpdate();
}

void CrowdNameTag::LateUpdate() {
    const CharactersInsideController* crowd = controller_.Get();
    const CrowdOwner* owner = crowd ? crowd->CharacterBase() : nullptr;
    if (!label || !owner) return;
    const std::string& name = owner->NameTag();
    if (name != label->text) label->text = name;
}

void CrowdRingTint::Start() {
    controller_ = GetGameObject().GetComponentInParent<CharactersInsideController>();
    LateUpdate();
}

void CrowdRingTint::LateUpdate() {
    CharactersInsideController* crowd = controller_.Get();
    const CrowdOwner* owner = crowd ? crowd->characterBase : nullptr;
    if (!owner) return;
    const ColorSchemeName name = owner->BaseColorSchemeName();
    // shown_ starts as Blue, so without tinted_ a blue crowd would never be given its material.
    if (tinted_ && name == shown_) return;  // one compare a frame; the material only on a change
    const CharacterColorSchemeContainer* schemes = CrowdColorSchemes();
    const CharacterColorScheme* scheme = schemes ? schemes->GetColorScheme(name) : nullptr;
    if (auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>())
        renderer->SetMaterials({scheme ? &scheme->characterMaterial : nullptr});
    shown_ = name;
    tinted_ = true;
}
