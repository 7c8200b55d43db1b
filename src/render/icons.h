// Icons drawn by code into the UI atlas (there is no artwork). An icon is a function from a point of
// its square cell to a colour: x and y run from -1 to 1, y up, and the colour is straight alpha.
// The atlas evaluates it once per texel at the texel's centre; shapes get smooth edges from the
// signed-distance helpers below, whose Cov() knows the texel size of the icon being painted.
//
// Each screen family registers its icons in its own file (icons_results.cpp, icons_shop.cpp,
// icons_hud.cpp) under the sprite numbers of ui/sprites.h. Icons painted white can be tinted by the
// Image's colour; coloured icons are drawn under a white Image.
#pragma once

#include <functional>
#include <vector>

namespace render {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

using IconPaint = std::function<Rgba(float x, float y)>;

struct IconDef {
    int sprite;
    IconPaint paint;
};

void AddCoreIcons(std::vector<IconDef>& out);
void AddResultsIcons(std::vector<IconDef>& out);
void AddShopIcons(std::vector<IconDef>& out);
void AddHudIcons(std::vector<IconDef>& out);

namespace icon {

// Signed distances in cell units: negative inside, positive outside.
float Circle(float x, float y, float cx, float cy, float r);
// A box centred at (cx, cy) with half sizes hw, hh and rounded corners of radius `round`.
float Box(float x, float y, float cx, float cy, float hw, float hh, float round = 0);
// A capsule around the segment a-b.
float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
// A convex or concave polygon given as x0, y0, x1, y1, ... (n points).
float Polygon(float x, float y, const float* xy, int n);
// A star of `points` tips, outer radius r, inner radius r * inner, one tip straight up.
float Star(float x, float y, float cx, float cy, float r, float inner, int points);

// Coverage of a shape at a distance: 1 inside, 0 outside, a one-texel ramp across the edge.
float Cov(float d);
// The same shape's outline of half width w: Cov(|d| - w).
float Stroke(float d, float w);

// A colour with alpha scaled by a coverage.
Rgba Paint(Rgba c, float coverage);
// `top` over `bottom` (straight alpha).
Rgba Over(Rgba top, Rgba bottom);

// Set by the atlas while it paints one icon: the texel size in cell units.
void SetTexel(float texel);

}  // namespace icon

}  // namespace render
