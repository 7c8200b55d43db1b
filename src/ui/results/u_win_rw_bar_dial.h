// Draws the reward bar's arrow: UI rects do not rotate, so the needle is a row of dots placed
// along the bar's current angle every frame (0 degrees points straight up, positive turns left).
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class RectTransform;
}
class UWinRWBar;

class UWinRWBarDial : public engine::Behaviour {
public:
    engine::Ref<UWinRWBar> bar;
    std::vector<engine::Ref<engine::RectTransform>> needleDots;  // hub to tip
    float radius = 200;

    static engine::Vector2 PointAt(float zDegrees, float distance);

protected:
    void LateUpdate() override;
};
