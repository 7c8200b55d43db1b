/*
 * Copies the bar's angle into the positions of a row of dots, spaced evenly from near the hub to
 * 90% of the radius: five dots at radius 200 sit at 36, 72, 108, 144 and 180.
 */
#include "ui/results/u_win_rw_bar_dial.h"

#include <cmath>

#include "engine/trig.h"
#include "engine/ui.h"
#include "ui/results/u_win_rw_bar.h"

engine::Vector2 UWinRWBarDial::PointAt(float zDegrees, float distance) {
    const float a = zDegrees * 3.14159265f / 180.0f;
    // The sine is negated so that positive angles go left: 90 degrees gives (-distance, 0).
    return {-engine::Sin(a) * distance, engine::Cos(a) * distance};
}

void UWinRWBarDial::LateUpdate() {
    const UWinRWBar* b = bar.Get();
    if (!b) return;
    const size_t n = needleDots.size();
    for (size_t i = 0; i < n; ++i)
        if (engine::RectTransform* dot = needleDots[i].Get())
            dot->anchoredPosition = PointAt(
                b->currentRotationZ, radius * 0.9f * static_cast<float>(i + 1) / static_cast<float>(n));
}
