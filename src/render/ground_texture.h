// The ground's texture, drawn by code from a few parameters: tiles, grass or sand, worn paths
// and colour noise. It tiles seamlessly, so the shader repeats it across the whole ground.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/mesh_renderer.h"

namespace render {

constexpr int kGroundTextureSize = 256;

// RGBA8, size by size texels, row by row; `base` is the ground's own colour.
std::vector<uint8_t> BuildGroundTexture(const engine::GroundLook& look, engine::Color base,
                                        int size = kGroundTextureSize);

// Equal for looks that build the same texture, so a texture is built once per look.
uint64_t GroundTextureKey(const engine::GroundLook& look, engine::Color base);

}  // namespace render
