/*
 * Swaps one material of a mesh renderer by copying its material list, replacing the entry at
 * materialSetIndex and handing the whole list back.
 */
#include "crowd/renderer_material_setter.h"

#include "engine/log.h"

void RendererMaterialSetter::Awake() {
    if (!thisRenderer) thisRenderer = GetGameObject().GetComponent<engine::MeshRenderer>();
}

void RendererMaterialSetter::SetMaterial(const engine::Material* material) {
    if (!thisRenderer) thisRenderer = GetGameObject().GetComponent<engine::MeshRenderer>();
    std::vector<const engine::Material*> materials;
    // With no renderer the list stays empty, so every index fails the check below and the null
    // pointer is never used.
    if (thisRenderer) materials = thisRenderer->Materials();
    // A negative index is as wrong as one past the end.
    if (materialSetIndex < 0 || static_cast<size_t>(materialSetIndex) >= materials.size()) {
        engine::Log::Error("Material set index higher than renderer materials count!" + GetGameObject().Name());
        return;
    }
    materials[static_cast<size_t>(materialSetIndex)] = material;
    thisRenderer->SetMaterials(std::move(materials));
}
