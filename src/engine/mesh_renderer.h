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

class MeshRenderer final : public Behaviour {
public:
    std::string mesh = "cube";
    std::string variant;  // e.g. the skin a figure belongs to
    int gear = 0;         // a model's parts from this merge tier down show (crown, banner, ...)
    bool visible = true;

    // A copy of the slots (null entries allowed: a missing material draws grey).
    std::vector<const Material*> Materials() const { return materials_; }
    void SetMaterials(std::vector<const Material*> m) { materials_ = std::move(m); }
    const Material* MaterialAt(size_t i) const { return i < materials_.size() ? materials_[i] : nullptr; }

private:
    std::vector<const Material*> materials_;
};

}  // namespace engine
