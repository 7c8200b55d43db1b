/*
 * Builds vertex lists on the CPU for a box, a four-walled frame and a flat ring strip. The lit
 * shapes go through AddBox, which appends 36 unindexed vertices per box to the caller's vector, so
 * several boxes join into one mesh. Nothing is kept between calls.
 */
#include "render/meshes.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

struct Rgb {
    float r, g, b;
};
// The instance colour, scaled by `shade` (the tint channel carries the weight).
struct Paint {
    Rgb rgb;
    float tint;
};
Paint Crowd(float shade = 1.0f) {
    return {{shade, shade, shade}, 1.0f};
}

void AddBox(std::vector<LitVertex>& out, float cx, float cy, float cz, float hx, float hy, float hz,
            Paint p) {
    // Six faces, two triangles each; normals per face for the faceted look.
    struct Face {
        float nx, ny, nz;
        float ux, uy, uz;  // first in-plane axis
        float vx, vy, vz;  // second
    };
    // In each row the first axis crossed with the second gives the normal, so both triangles wind
    // counter-clockwise seen from outside; swapping the axes would flip the face.
    static constexpr Face kFaces[6] = {
        {1, 0, 0, 0, 1, 0, 0, 0, 1},  {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0},
        {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, 0, 1, 0, 1, 0, 0},
    };
    for (const Face& f : kFaces) {
        float corners[4][3];
        static constexpr float kSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            float su = kSigns[i][0], sv = kSigns[i][1];
            // Each bracket comes to -1 or 1: on the +x face, su = sv = -1 gives (1, -1, -1) times
            // the half extents.
            corners[i][0] = cx + (f.nx + f.ux * su + f.vx * sv) * hx;
            corners[i][1] = cy + (f.ny + f.uy * su + f.vy * sv) * hy;
            corners[i][2] = cz + (f.nz + f.uz * su + f.vz * sv) * hz;
        }
        static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
        for (int idx : kOrder) {
            out.push_back({corners[idx][0], corners[idx][1], corners[idx][2], f.nx, f.ny, f.nz, p.rgb.r,
                           p.rgb.g, p.rgb.b, p.tint});
        }
    }
}

// Box by its min and max corners.
void Box(std::vector<LitVertex>& out, float x0, float y0, float z0, float x1, float y1, float z1, Paint p) {
    AddBox(out, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f,
           (z1 - z0) * 0.5f, p);
}

}  // namespace

std::vector<LitVertex> BuildCube() {
    std::vector<LitVertex> v;
    AddBox(v, 0, 0, 0, 0.5f, 0.5f, 0.5f, Crowd());
    return v;
}

std::vector<LitVertex> BuildBorder() {
    std::vector<LitVertex> v;
    constexpr float t = 0.012f;  // wall thickness as a fraction of the arena size
    // These two walls run the full width and own the corners; the side walls stop at them, so no
    // boxes overlap.
    Box(v, -0.5f - t, 0, -0.5f - t, 0.5f + t, 1, -0.5f, Crowd());
    Box(v, -0.5f - t, 0, 0.5f, 0.5f + t, 1, 0.5f + t, Crowd());
    Box(v, -0.5f - t, 0, -0.5f, -0.5f, 1, 0.5f, Crowd());
    Box(v, 0.5f, 0, -0.5f, 0.5f + t, 1, 0.5f, Crowd());
    return v;
}

std::vector<float> BuildAnnulus(int segments) {
    std::vector<float> v;
    v.reserve(static_cast<size_t>(segments + 1) * 6);
    // The extra step returns to the starting angle and closes the strip: 64 segments give 65
    // pairs, 130 vertices. `segments` divides, so it must be above zero.
    for (int i = 0; i <= segments; ++i) {
        float a = 6.28318530718f * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        v.insert(v.end(), {c, s, 0.0f, c, s, 1.0f});
    }
    return v;
}

}  // namespace render
