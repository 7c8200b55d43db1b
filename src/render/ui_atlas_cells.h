// A lossless packing of RGBA pixels for the UI atlas's baked icon cells: runs, a small cache of
// recent colours and small steps from the last pixel (the QOI image format's operations). Flat
// icons with anti-aliased edges pack to a 26th of their bytes; gzipped, that is about half of
// what gzip makes of the texels as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

// `pixels` RGBA texels from `rgba`, packed.
std::vector<uint8_t> PackPixels(const uint8_t* rgba, size_t pixels);
// Unpacks `size` bytes into exactly `pixels` RGBA texels at `rgba`; false (and `rgba` partly
// written) unless the bytes are a whole packing of that many texels and nothing more.
bool UnpackPixels(const uint8_t* data, size_t size, uint8_t* rgba, size_t pixels);
// FNV-1a of `size` bytes: the baked cells carry it to tell a damaged file.
uint32_t PixelHash(const uint8_t* data, size_t size);

}  // namespace render
