// The fraction of the window's resolution the 3D scene is drawn at (the UI is always drawn at full
// resolution). The game sets it; the window reads it every frame and reports each frame's real
// duration back, so the game can adapt. Headless runs report nothing.
#pragma once

#include <functional>

namespace engine {

namespace RenderScale {
float Current();        // 1: full resolution
void Set(float scale);  // kept within [kMin, 1]; not a number counts as 1
inline constexpr float kMin = 0.25f;

void ReportFrameTime(float seconds);
// One listener (the game's render-scale manager); null removes it.
void SetFrameTimeListener(std::function<void(float seconds)> listener);
void ResetForTests();
}  // namespace RenderScale

}  // namespace engine
