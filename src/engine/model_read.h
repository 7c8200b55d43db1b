// Turns a parsed glTF document into a checked Model (engine/model.cpp's helper).
#pragma once

#include <string>

#include "engine/model.h"
#include "engine/model_gltf.h"

namespace engine::model_read {

// Fills `out` from `gltf`: geometry, skin and baked clips. DataError "file: what" on any fault.
void Read(const tinygltf::Model& gltf, const std::string& file, Model& out);

}  // namespace engine::model_read
