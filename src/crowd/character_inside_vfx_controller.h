// A member's particle effects and the material that gives it its crowd's colour.
#pragma once

#include <vector>

#include "crowd/color_scheme_name.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_effect.h"

struct CharacterColorScheme;
class RendererMaterialSetter;

class CharacterInsideVFXController : public engine::Behaviour {
public:
    // Authored by the member template; effects may be missing (nothing is played then).
    engine::Ref<engine::ParticleEffect> recrutingVFX;
    engine::Ref<engine::ParticleEffect> mergeVFX;
    std::vector<engine::Ref<engine::ParticleEffect>> attackVFXs;
    engine::Ref<engine::ParticleEffect> deathVFX;

    void InitByRecruting();
    void InitByMerge();
    void SetCharacterColor(ColorSchemeName name);
    // A null scheme writes no material, like a colour without a scheme.
    void SetCharacterColor(const CharacterColorScheme* scheme);
    void ActivateAttackVFX();
    void DeactivateAttackVFX();
    void ProcessDestroyVFX();

    const std::vector<engine::Ref<RendererMaterialSetter>>& MaterialSetters() const { return materialSetters_; }

protected:
    void Awake() override;

private:
    void CollectSetters();
    void GiveMaterial(const engine::Material* material);
    std::vector<engine::Ref<RendererMaterialSetter>> materialSetters_;
    bool collected_ = false;
};
