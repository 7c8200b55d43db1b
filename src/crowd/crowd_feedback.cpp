#include "crowd/crowd_feedback.h"

#include <cstdio>

#include "crowd/characters_inside_controller.h"
#include "crowd/crowd_config.h"
#include "crowd/crowd_owner.h"
#include "engine/mesh_renderer.h"
#include "engine/world.h"

void CrowdHealthLabel::Start() {
    if (!label) label = GetGameObject().GetComponent<engine::Label>();
    controller_ = GetGameObject().GetComponentInParent<CharactersInsideController>(true);
    if (!controller_) return;
    // The health raises no event at creation: read the starting power.
    Show(controller_->RealPower());
    controller_->Health().OnChangedValueEvent().AddListener(*this, [this](int value, int, int) { Show(value); });
}

void CrowdHealthLabel::Show(int realPower) {
    // The shown power includes the character's bonus, like the rest of the game shows it.
    int power = realPower;
    if (auto* c = controller_.Get(); c && c->CharacterBase()) power = c->CharacterBase()->CurrentPower();
    text_ = std::to_string(power);
    if (label) label->text = text_;
}

void CrowdGainAnnouncer::Awake() {
    if (!label) label = GetGameObject().GetComponent<engine::Label>();
    if (label) label->text.clear();
}

void CrowdGainAnnouncer::Start() {
    controller_ = GetGameObject().GetComponentInParent<CharactersInsideController>(true);
    if (!controller_) return;
    controller_->Health().OnChangedValueEvent().AddListener(*this, [this](int, int, int delta) {
        if (delta > 0) Announce(delta);
    });
}

void CrowdGainAnnouncer::Announce(int gain) {
    char buffer[16];  // snprintf: GCC 12 at -O3 warns falsely on the std::string version
    std::snprintf(buffer, sizeof buffer, "+%d", gain);
    text_ = buffer;
    showing_ = true;
    if (label) label->text = text_;
    StopTask(hideTask_);
    hideTask_ = StartTask(HideLater());
}

engine::Task CrowdGainAnnouncer::HideLater() {
    co_await engine::WaitForSeconds(kShowSeconds);
    showing_ = false;
    if (label) label->text.clear();
    hideTask_ = {};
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
    if (tinted_ && name == shown_) return;  // one compare a frame; the material only on a change
    const CharacterColorSchemeContainer* schemes = CrowdColorSchemes();
    const CharacterColorScheme* scheme = schemes ? schemes->GetColorScheme(name) : nullptr;
    if (auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>())
        renderer->SetMaterials({scheme ? &scheme->characterMaterial : nullptr});
    shown_ = name;
    tinted_ = true;
}
