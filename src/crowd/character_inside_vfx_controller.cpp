/*
 * Plays and stops a crowd member's particle effects and hands one material to its renderers. Both
 * colour overloads end in GiveMaterial, which gathers the material setters on first use and works
 * from that list afterwards. References to effects and setters are tested before use, so a missing
 * one is skipped.
 */
#include "crowd/character_inside_vfx_controller.h"

#include "crowd/character_color_scheme.h"
#include "crowd/crowd_config.h"
#include "crowd/renderer_material_setter.h"

void CharacterInsideVFXController::Awake() { CollectSetters(); }

// Colours may be set before the creation step ran (a member made inside a template build).
void CharacterInsideVFXController::CollectSetters() {
    if (collected_) return;
    // Set even when the search finds nothing: the search runs once, so setters added under the
    // member later are not picked up.
    collected_ = true;
    for (auto* s : GetGameObject().GetComponentsInChildren<RendererMaterialSetter>(true))
        materialSetters_.emplace_back(s);
}

void CharacterInsideVFXController::GiveMaterial(const engine::Material* material) {
    CollectSetters();
    for (auto& s : materialSetters_)
        if (s) s->SetMaterial(material);
}

void CharacterInsideVFXController::InitByRecruting() {
    if (recrutingVFX) recrutingVFX->Play();
}

void CharacterInsideVFXController::InitByMerge() {
    if (mergeVFX) mergeVFX->Play();
}

void CharacterInsideVFXController::SetCharacterColor(ColorSchemeName name) { GiveMaterial(CrowdTargetMaterial(name)); }

void CharacterInsideVFXController::SetCharacterColor(const CharacterColorScheme* scheme) {
    GiveMaterial(scheme ? &scheme->characterMaterial : nullptr);
}

void CharacterInsideVFXController::ActivateAttackVFX() {
    for (auto& fx : attackVFXs)
        if (fx) fx->Play();
}

void CharacterInsideVFXController::DeactivateAttackVFX() {
    for (auto& fx : attackVFXs)
        if (fx) fx->Stop();
}

void CharacterInsideVFXController::ProcessDestroyVFX() {
    // Comes before the early return, so the attack effects stop for a member without a death
    // effect too.
    DeactivateAttackVFX();
    if (!deathVFX) return;
    deathVFX->Play();
    // Out of the member, so its shrink and destruction do not cut the effect off.
    engine::GameObject& fxObject = deathVFX->GetGameObject();
    fxObject.GetTransform().SetParent(nullptr, true);
    fxObject.AddComponent<engine::SelfDestructWhenDone>();
}
