// Writes the crowd's colour material into one slot of a renderer.
#pragma once

#include "engine/behaviour.h"
#include "engine/mesh_renderer.h"

class RendererMaterialSetter final : public engine::Behaviour {
public:
    engine::MeshRenderer* thisRenderer = nullptr;  // the renderer on the same object when not set
    int materialSetIndex = 0;

    void SetMaterial(const engine::Material* material);

protected:
    void Awake() override;
};
