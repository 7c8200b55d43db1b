/*
 * Makes the template for one crowd member of a given skin and HP. The work is in the builder
 * handed to the template: it puts the member, animation and effect controllers on the root, hangs
 * a model with a body mesh and four effects below it, and links these parts by pointer, so each
 * run yields a separate set.
 */
#include "crowd/member_template.h"

#include <memory>
#include <vector>

#include "crowd/character_inside.h"
#include "crowd/character_inside_animation_controller.h"
#include "crowd/character_inside_vfx_controller.h"
#include "crowd/layers.h"
#include "crowd/renderer_material_setter.h"
#include "engine/animator.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_effect.h"

namespace {
// The effect gets a child object of its own, so it moves with the member; the returned reference
// lets the builder store a pointer to it.
engine::ParticleEffect& AddEffect(engine::GameObject& root, const char* name, const char* kind,
                                  float duration, bool looping) {
    engine::GameObject& o = root.GetWorld().CreateObject(name, &root.GetTransform());
    auto& fx = o.AddComponent<engine::ParticleEffect>();
    fx.kind = kind;
    fx.duration = duration;
    fx.looping = looping;
    return fx;
}
}  // namespace

CharacterInsideTemplate MakeMemberTemplate(const MemberTemplateDesc& desc) {
    std::string name = std::string("Member_") + ToString(desc.skin) + "_" + std::to_string(desc.hp);
    // desc is captured by value because the builder is kept in the template and can run after the
    // caller's description is gone.
    auto prefab = std::make_shared<engine::Template>(name, [desc](engine::GameObject& root) {
        engine::World& world = root.GetWorld();
        root.SetLayer(kLayerMember);
        auto& member = root.AddComponent<CharacterInside>();
        auto& animation = root.AddComponent<CharacterInsideAnimationController>();
        auto& vfx = root.AddComponent<CharacterInsideVFXController>();
        member.SetHP(desc.hp);
        member.animationController = &animation;
        member.vfxController = &vfx;

        engine::GameObject& model = world.CreateObject("Model", &root.GetTransform());
        animation.animator = &model.AddComponent<engine::Animator>();
        engine::GameObject& body = world.CreateObject("Body", &model.GetTransform());
        // The scale is on the body alone, so the root and the effects beside the model keep their
        // size.
        body.GetTransform().SetLocalScale({desc.scale, desc.scale, desc.scale});
        auto& renderer = body.AddComponent<engine::MeshRenderer>();
        renderer.mesh = desc.mesh;
        renderer.variant = ToString(desc.skin);
        renderer.gear = desc.gear;
        // Reserves the slots as null pointers, so 3 gives three empty ones. The max stops a
        // negative count from becoming a huge size_t.
        renderer.SetMaterials(
            std::vector<const engine::Material*>(static_cast<size_t>(std::max(desc.materialSlots, 0))));
        auto& setter = body.AddComponent<RendererMaterialSetter>();
        setter.thisRenderer = &renderer;
        setter.materialSetIndex = desc.colorSlot;

        vfx.recrutingVFX = &AddEffect(root, "RecruitVFX", "recruit", 0.5f, false);
        vfx.mergeVFX = &AddEffect(root, "MergeVFX", "merge", 0.5f, false);
        vfx.attackVFXs.emplace_back(&AddEffect(root, "AttackVFX", "attack", 0.5f, true));
        vfx.deathVFX = &AddEffect(root, "DeathVFX", "death", 0.6f, false);
    });
    // The same HP goes to the template and to its members, so a lookup by template HP yields
    // members of that HP.
    return CharacterInsideTemplate(desc.hp, std::move(prefab));
}
