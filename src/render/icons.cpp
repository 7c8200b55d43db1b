/*
 * Draws icons from signed distances: each shape function returns how far a point is from the
 * outline, negative inside. Cov and Stroke turn that into a soft-edged coverage, Paint applies it
 * to a colour and Over stacks the layers. The icon functions receive only x and y, so the texel
 * size reaches Cov through a global, which SetTexel must set before icons are evaluated at another
 * resolution.
 */
#include "render/icons.h"

#include <algorithm>
#include <cmath>

#include "ui/sprites.h"

namespace render {
namespace icon {
namespace {
float g_texel = 2.0f / 128.0f;
}

// Zero or a negative size keeps the old value, since Cov divides by it.
void SetTexel(float texel) { g_texel = texel > 0 ? texel : g_texel; }

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float Box(float x, float y, float cx, float cy, float hw, float hh, float round) {
    // A corner radius larger than the box is cut down: half sizes 0.5 and 0.2 with round 0.9 give
    // 0.2, a pill shape.
    round = std::min({round, hw, hh});
    const float qx = std::fabs(x - cx) - (hw - round), qy = std::fabs(y - cy) - (hh - round);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - round;
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // Clamping to the ends gives the line round caps; when both ends coincide it becomes a circle.
    const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

float Polygon(float x, float y, const float* xy, int n) {
    // Too few corners count as far outside, so nothing is drawn.
    if (n < 3) return 1e9f;
    float d2 = 1e30f;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        const float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
        const float len2 = ex * ex + ey * ey;
        const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
        const float bx = wx - ex * t, by = wy - ey * t;
        d2 = std::min(d2, bx * bx + by * by);
        // Counts the edges crossed by a ray towards +x; an odd number means inside, whichever way
        // the corners run. The first test also rules out level edges, which would divide by zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    const float d = std::sqrt(d2);
    return inside ? -d : d;
}

float Star(float x, float y, float cx, float cy, float r, float inner, int points) {
    // At most 16 points, as 32 corners of two floats fill xy exactly.
    points = std::clamp(points, 3, 16);
    float xy[64];
    const float pi = 3.14159265f;
    for (int k = 0; k < points * 2; ++k) {
        // The first tip points towards +y, then tips and notches alternate.
        const float a = pi * 0.5f + pi * static_cast<float>(k) / static_cast<float>(points);
        const float rr = k % 2 == 0 ? r : r * inner;
        xy[2 * k] = cx + std::cos(a) * rr;
        xy[2 * k + 1] = cy + std::sin(a) * rr;
    }
    return Polygon(x, y, xy, points * 2);
}

// The edge fades over one texel: half a texel inside gives 1, on the outline 0.5, half a texel
// outside 0.
float Cov(float d) { return std::clamp(0.5f - d / g_texel, 0.0f, 1.0f); }
float Stroke(float d, float w) { return Cov(std::fabs(d) - w); }

Rgba Paint(Rgba c, float coverage) { return {c.r, c.g, c.b, c.a * coverage}; }

Rgba Over(Rgba top, Rgba bottom) {
    const float a = top.a + bottom.a * (1 - top.a);
    // Colours are not premultiplied, so the mix divides by the combined alpha, which must not be
    // 0. White at alpha 0.5 over opaque black gives 0.5 grey at alpha 1.
    if (a <= 0) return {};
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

}  // namespace icon

void AddCoreIcons(std::vector<IconDef>& out) {
    out.push_back({sprites::kCircle, [](float x, float y) {
                       return icon::Paint({1, 1, 1, 1}, icon::Cov(icon::Circle(x, y, 0, 0, 0.95f)));
                   }});
    out.push_back({sprites::kRing, [](float x, float y) {
                       // The band reaches 0.14 to each side of radius 0.8, so it runs from 0.66 to
                       // 0.94.
                       return icon::Paint({1, 1, 1, 1}, icon::Stroke(icon::Circle(x, y, 0, 0, 0.8f), 0.14f));
                   }});
}

}  // namespace render
