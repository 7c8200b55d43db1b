/*
 * Checks the pixel buffer, then passes the encoded PNG through a callback into a file it opens and
 * closes itself.
 */
#include "render/png_file.h"

#include <cstdio>

#include "engine/log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FALLBACK
#include <stb_image_write.h>

namespace render {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The encoder reads width * 4 bytes per row unchecked; widening before multiplying avoids int
    // overflow.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        engine::Log::Error("Screenshot " + path + ": no image to write");
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        engine::Log::Error("Screenshot " + path + " cannot be written");
        return false;
    }
    auto write = [](void* ctx, void* data, int size) {
        std::fwrite(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(ctx));
    };
    int ok = stbi_write_png_to_func(write, f, width, height, 4, rgba.data(), width * 4);
    // Closed before the test so the handle is released either way; a failed final flush counts as
    // a failed write.
    bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        engine::Log::Error("Screenshot " + path + " cannot be written");
        return false;
    }
    return true;
}

}  // namespace render
