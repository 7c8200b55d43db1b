/*
 * Computes the ground's pixels one by one from hashed noise. BuildGroundTexture picks a mix of the
 * base and second colours through PatternAt, lays paths over it, then varies the brightness. There
 * is no random state, so the same look, base and size give the same pixels. The noise wraps its
 * lattice and the patterns repeat a whole number of times, which is what hides the seam between
 * copies. GroundTextureKey hashes the inputs so that a caller can recognise a look it has built.
 */
#include "render/ground_texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {
namespace {

using engine::Color;
using engine::GroundLook;

// Unsigned arithmetic, so overflow simply wraps. A different salt gives an unrelated pattern at
// the same coordinates.
uint32_t Hash(int x, int y, uint32_t salt) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ salt;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

float Unit(uint32_t h) {
    // 24 bits fit a float exactly; the result includes both 0 and 1.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

int Wrap(int i, int period) {
    // C++ keeps the sign in %, so the period is added: -1 with period 4 gives -1, then 3.
    return ((i % period) + period) % period;
}

// Value noise on a lattice of `period` cells across the texture, so it wraps at the edges.
float PeriodicNoise(float u, float v, int period, uint32_t salt) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Eases the blend so that its slope is zero at lattice points; straight blending would show
    // the cells as creases.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // With period 4, u = 0.9 gives x = 3.6, between columns 3 and 4, and column 4 wraps to 0, the
    // same value the left edge starts from.
    auto at = [&](int i, int j) { return Unit(Hash(Wrap(i, period), Wrap(j, period), salt)); };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}

float Fractal(float u, float v, int period, uint32_t salt) {
    // The weights add up to 1, so the sum stays within 0 to 1. Doubling a whole period keeps it
    // whole, so each layer still wraps.
    return 0.57f * PeriodicNoise(u, v, period, salt) + 0.29f * PeriodicNoise(u, v, period * 2, salt + 1) +
           0.14f * PeriodicNoise(u, v, period * 4, salt + 2);
}

Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

float Smooth(float e0, float e1, float x) {
    // Needs e0 and e1 to differ, or this divides by zero.
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// How much of the pattern's second colour shows at (u, v), 0 to 1.
float PatternAt(GroundLook::Pattern pattern, float u, float v, int tx, int ty) {
    switch (pattern) {
        case GroundLook::Pattern::Tiles: {
            constexpr int kTiles = 4;
            const float gu = u * kTiles, gv = v * kTiles;
            const float du = std::fabs(gu - std::round(gu)), dv = std::fabs(gv - std::round(gv));
            // Distance to the nearest grid line, in tiles. At 256 texels a tile is 64 wide, so the
            // joint is solid up to 1.28 texels from the line and gone at 2.88.
            const float joint = 1 - Smooth(0.02f, 0.045f, std::min(du, dv));
            const int cu = static_cast<int>(std::floor(gu)), cv = static_cast<int>(std::floor(gv));
            const float tile = Unit(Hash(Wrap(cu, kTiles), Wrap(cv, kTiles), 7)) * 0.35f;
            return std::max(joint, tile);
        }
        case GroundLook::Pattern::Grass: {
            const float patches = Smooth(0.35f, 0.7f, Fractal(u, v, 4, 11));
            // Blades are one texel wide and three high, about 18 in 100 of them lit. They follow
            // texels rather than u and v, so a larger texture has finer blades.
            const float blade = Unit(Hash(tx, ty / 3, 13)) > 0.82f ? 0.5f : 0.0f;
            return std::clamp(patches * 0.75f + blade, 0.0f, 1.0f);
        }
        case GroundLook::Pattern::Sand: {
            // Ripples across the wind, bent by a slow noise so they never line up.
            const float warp = Fractal(u, v, 2, 17) * 2.0f;
            // Twelve whole ripples fit in the texture, so the sine meets itself at the edge.
            const float ripple = 0.5f + 0.5f * std::sin((v * 12.0f + warp) * 6.2831853f);
            return ripple * ripple * 0.7f;
        }
        case GroundLook::Pattern::Plain:
            break;
    }
    return 0;
}

}  // namespace

std::vector<uint8_t> BuildGroundTexture(const GroundLook& look, Color base, int size) {
    // The upper limit keeps the buffer within 2048 * 2048 * 4 bytes, or 16 MiB.
    size = std::clamp(size, 1, 2048);
    std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    const float inv = 1.0f / static_cast<float>(size);
    const float pathWidth = std::clamp(look.paths, 0.0f, 1.0f) * 0.07f;
    const float noise = std::clamp(look.noise, 0.0f, 1.0f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples the texel's centre, so the first and last columns lie equally far from the
            // seam.
            const float u = (static_cast<float>(x) + 0.5f) * inv, v = (static_cast<float>(y) + 0.5f) * inv;
            Color c = Mix(base, look.second, PatternAt(look.pattern, u, v, x, y));
            if (pathWidth > 0) {
                // Worn paths follow a contour line of a slow noise: winding, connected, soft-edged.
                const float n = PeriodicNoise(u, v, 2, 23) * 0.8f + PeriodicNoise(u, v, 8, 24) * 0.2f;
                // With paths at 1 the width is 0.07: the path colour mixes in at 75% where the
                // noise is within 0.035 of 0.5, and fades out by 0.07.
                c = Mix(c, look.path, 0.75f * (1 - Smooth(pathWidth * 0.5f, pathWidth, std::fabs(n - 0.5f))));
            }
            // Each noise term is centred on 0 and reaches 0.5 either way, so full noise scales the
            // colour by 0 to 2 and averages near 1. One factor for all three channels keeps the
            // hue until a channel is clamped.
            const float n = 1 + noise * (Unit(Hash(x, y, 29)) - 0.5f + Fractal(u, v, 8, 31) - 0.5f);
            uint8_t* px =
                &out[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            const float rgb[3] = {c.r * n, c.g * n, c.b * n};
            for (int k = 0; k < 3; ++k)
                px[k] = static_cast<uint8_t>(std::lround(std::clamp(rgb[k], 0.0f, 1.0f) * 255.0f));
            px[3] = 255;
        }
    }
    return out;
}

uint64_t GroundTextureKey(const GroundLook& look, Color base) {
    // Each field that affects the pixels must be listed, or two different looks would share a
    // texture. Alpha is left out because the output is always opaque, and the size is not included
    // either, so one key covers all sizes.
    const float values[] = {static_cast<float>(look.pattern),
                            look.second.r,
                            look.second.g,
                            look.second.b,
                            look.path.r,
                            look.path.g,
                            look.path.b,
                            look.noise,
                            look.paths,
                            base.r,
                            base.g,
                            base.b};
    uint64_t h = 1469598103934665603ull;
    for (float f : values) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        // Takes the bytes by shifting, lowest first, so the key does not depend on the machine's
        // byte order.
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
    }
    return h;
}

}  // namespace render
