// Screen geometry shared by the off-screen enemy pointers and the bots' "am I seen?" test. No state:
// the screen size is read from the current world at each call.
#pragma once

#include "engine/math.h"

namespace engine {
class Camera;
}

class PointerIndicatorCore {
public:
    // World to screen through the camera: x, y in pixels from the bottom-left corner, z the depth in
    // front of the camera (negative behind it).
    static engine::Vector3 GetScreenPosition(const engine::Camera& mainCamera,
                                             engine::Vector3 targetPosition);
    // In front of the camera and strictly inside the screen rectangle.
    static bool IsTargetVisible(engine::Vector3 screenPosition);
    // Same test against an explicit screen size (the world's one is used by the overload above).
    static bool IsTargetVisible(engine::Vector3 screenPosition, float screenWidth, float screenHeight);
    // Moves screenPosition onto the edge of the pointer rectangle (half-size screenBounds around
    // screenCentre) in the target's direction and sets angle (radians) to that direction.
    static void GetArrowIndicatorPositionAndAngle(engine::Vector3& screenPosition, float& angle,
                                                  engine::Vector3 screenCentre, engine::Vector3 screenBounds);
};
