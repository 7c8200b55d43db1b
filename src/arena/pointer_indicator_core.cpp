/*
 * Projects world points to the screen, tests whether they are in view, and moves a point to the
 * edge of a rectangle along its direction from the centre.
 */
#include "arena/pointer_indicator_core.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/trig.h"
#include "engine/world.h"

using engine::Vector3;

Vector3 PointerIndicatorCore::GetScreenPosition(const engine::Camera& mainCamera, Vector3 targetPosition) {
    return mainCamera.WorldToScreenPoint(targetPosition);
}

bool PointerIndicatorCore::IsTargetVisible(Vector3 s, float screenWidth, float screenHeight) {
    return s.z > 0 && s.x > 0 && s.y > 0 && s.x < screenWidth && s.y < screenHeight;
}

bool PointerIndicatorCore::IsTargetVisible(Vector3 s) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return false;
    return IsTargetVisible(s, static_cast<float>(world->ScreenWidth()),
                           static_cast<float>(world->ScreenHeight()));
}

void PointerIndicatorCore::GetArrowIndicatorPositionAndAngle(Vector3& p, float& angle, Vector3 c, Vector3 b) {
    // The depth sign is tested after this subtraction, so the centre needs a z of 0.
    p = p - c;
    // Behind the camera the projection mirrors; flip it so the pointer shows the real side.
    if (p.z < 0) p = -p;
    angle = engine::Atan2(p.y, p.x);
    float m = engine::Tan(angle);
    p.z = 0;
    // Tries the left or right edge first. With half-size {400, 200} and offset {100, 200} the
    // slope is 2, so x = 400 gives y = 800; that is above 200, and the point becomes {200 / 2,
    // 200} = {100, 200}.
    p.x = p.x > 0 ? b.x : -b.x;
    p.y = m * p.x;
    if (p.y > b.y) {
        p = Vector3{b.y / m, b.y, 0};
    } else if (p.y < -b.y) {
        p = Vector3{-b.y / m, -b.y, 0};
    }
    p = p + c;
}
