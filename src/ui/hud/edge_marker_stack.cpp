#include "ui/hud/edge_marker_stack.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace edge_markers {

using engine::Rect;
using engine::Vector2;

Edge EdgeOf(Vector2 p, const Rect& r) {
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    // The pointer rectangle puts a point exactly on a side; the distances decide which one.
    const float toSide = std::fabs(std::fabs(p.x - cx) - r.width * 0.5f);
    const float toRow = std::fabs(std::fabs(p.y - cy) - r.height * 0.5f);
    if (toSide <= toRow) return p.x < cx ? Edge::Left : Edge::Right;
    return p.y < cy ? Edge::Bottom : Edge::Top;
}

namespace {

// Keeps the values (sorted by `order`) inside [lo, hi] and at least `size` apart.
void Spread(std::vector<float*>& values, float lo, float hi, float size) {
    const size_t n = values.size();
    if (n == 0) return;
    std::stable_sort(values.begin(), values.end(), [](const float* a, const float* b) { return *a < *b; });
    if (hi < lo) hi = lo;
    if (n > 1 && static_cast<float>(n - 1) * size > hi - lo) {
        // Too many for this edge: even spacing is the least overlap there is.
        const float step = (hi - lo) / static_cast<float>(n - 1);
        for (size_t i = 0; i < n; ++i) *values[i] = lo + step * static_cast<float>(i);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        float v = std::clamp(*values[i], lo, hi);
        if (i > 0) v = std::max(v, *values[i - 1] + size);
        *values[i] = v;
    }
    for (size_t i = n; i-- > 0;) {
        float v = std::min(*values[i], hi);
        if (i + 1 < n) v = std::min(v, *values[i + 1] - size);
        *values[i] = v;
    }
}

}  // namespace

void Stack(std::vector<Vector2>& points, const Rect& pointerRect, const Rect& freeArea, float size) {
    const float half = size * 0.5f;
    const float left = freeArea.x + half, right = freeArea.x + freeArea.width - half;
    const float bottom = freeArea.y + half, top = freeArea.y + freeArea.height - half;
    std::vector<float*> columns[2], rows[2];
    for (Vector2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        switch (EdgeOf(p, pointerRect)) {
            case Edge::Left:
                p.x = left;
                columns[0].push_back(&p.y);
                break;
            case Edge::Right:
                p.x = right;
                columns[1].push_back(&p.y);
                break;
            case Edge::Bottom:
                p.y = bottom;
                rows[0].push_back(&p.x);
                break;
            case Edge::Top:
                p.y = top;
                rows[1].push_back(&p.x);
                break;
        }
    }
    // A side keeps one marker size clear of each corner; the rows own the corners.
    for (auto& c : columns) Spread(c, bottom + size, top - size, size);
    for (auto& r : rows) Spread(r, left, right, size);
}

}  // namespace edge_markers
