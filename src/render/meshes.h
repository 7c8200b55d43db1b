// Static meshes built once at start-up: a unit cube, the arena border frame and the unit annulus
// used for flat drawing. Figures and props are models (engine/model.h, drawn by the model pass).
//
// Lit vertex layout (LitVertex): position, normal, and a fixed colour whose alpha is how much of
// the instance colour replaces it.
#pragma once

#include <vector>

namespace render {

struct LitVertex {
    float px, py, pz;
    float nx, ny, nz;
    float r, g, b, tint;  // tint 1: instance colour, 0: the fixed colour
};

std::vector<LitVertex> BuildCube();    // unit cube centred on the origin
std::vector<LitVertex> BuildBorder();  // low walls around the unit square, y from 0 to 1

// Unit annulus as a triangle strip: (cos, sin, t) per vertex, t = 0 inner edge, 1 outer edge.
std::vector<float> BuildAnnulus(int segments);

}  // namespace render
