/*
 * Keeps the scale and one listener as process-wide state: Set bounds the value that Current
 * returns, and ReportFrameTime hands a duration straight to the listener, if there is one.
 */
#include "engine/render_scale.h"

#include <algorithm>
#include <utility>

namespace engine::RenderScale {

namespace {
float g_scale = 1;
std::function<void(float)>& Listener() {
    static std::function<void(float)> listener;
    return listener;
}
}  // namespace

float Current() {
    return g_scale;
}

void Set(float scale) {
    // Only NaN differs from itself, and clamp would let it through.
    g_scale = scale == scale ? std::clamp(scale, kMin, 1.0f) : 1.0f;
}

void ReportFrameTime(float seconds) {
    if (Listener()) Listener()(seconds);
}

void SetFrameTimeListener(std::function<void(float)> listener) {
    Listener() = std::move(listener);
}

void ResetForTests() {
    g_scale = 1;
    Listener() = nullptr;
}

}  // namespace engine::RenderScale
