// Renderer stand-in with material slots. A material is a named colour; the mesh is a name the
// renderer draws itself ("ring", "disc", ...) or a model of data/models/ ("ranger").
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

struct Material {
    std::string name;
    Color color;
};

// How a "ground" is textured: a pattern drawn by code at start-up over the material's colour.
struct GroundLook {
    enum class Pattern { Plain, Tiles, Grass, Sand };
    Pattern pattern = Pattern::Plain;
    Color second{0.8f, 0.8f, 0.78f, 1};  // the pattern's other colour (tile joints, blades, ripples)
    Color path{0.85f, 0.8f, 0.7f, 1};    // worn paths
    float scale = 8;                     // world units one repeat of the texture covers
    float noise = 0.08f;                 // colour noise, 0 to 1
    float paths = 0.4f;                  // how much of the ground the worn paths cover, 0 to 1
    Color skyTop{0.62f, 0.78f, 0.95f, 1};
    Color skyHorizon{0.9f, 0.94f, 0.97f, 1};
};

class MeshRenderer final : public Behaviour {
public:
    std::string mesh = "cube";
    std::string variant;  // e.g. the skin a figure belongs to
    int gear = 0;         // a model's parts from this merge tier down show (crown, banner, ...)
    bool visible = true;
    float opacity = 1;                   // below 1 a model is drawn see-through (a prop in front of a crowd)
    const GroundLook* ground = nullptr;  // "ground" only; must outlive the renderer's frame

    // A copy of the slots (null entries allowed: a missing material draws grey).
    std::vector<const Material*> Materials() const { return materials_; }
    void SetMaterials(std::vector<const Material*> m) { materials_ = std::move(m); }
    const Material* MaterialAt(size_t i) const { return i < materials_.size() ? materials_[i] : nullptr; }

private:
    std::vector<const Material*> materials_;
};

}  // namespace engine
