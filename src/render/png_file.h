// PNG files of rendered frames (screenshots).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// Writes RGBA rows (top first) as a PNG; false with the reason logged on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace render
