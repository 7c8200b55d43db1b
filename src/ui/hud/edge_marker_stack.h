// Lays out the off-screen markers along the screen's edges so that none covers another or a HUD
// panel. Each marker arrives at its own point on the edge of the pointer rectangle (screen pixels);
// it keeps its edge and its order along that edge, is moved inside the free area (the screen minus
// the HUD's top band, the advert strip and the side margins) and pushed apart from its neighbours
// by at least one marker size. The corners belong to the top and bottom edges, so a side marker
// never meets a top or bottom one. Only when an edge holds more markers than fit do they overlap,
// spread evenly over its length.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/ui.h"

namespace edge_markers {

enum class Edge { Left, Right, Bottom, Top };

// The edge of `pointerRect` that `point` lies on (sides first; top or bottom by the point's height).
Edge EdgeOf(engine::Vector2 point, const engine::Rect& pointerRect);

// Moves every point (marker centres) into `freeArea`, on its edge, `size` apart along the edge.
void Stack(std::vector<engine::Vector2>& points, const engine::Rect& pointerRect,
           const engine::Rect& freeArea, float size);

}  // namespace edge_markers
