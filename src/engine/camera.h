// Perspective camera. Screen points are pixels from the bottom-left corner of the screen, z is the
// depth in front of the camera (negative behind it).
#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
    static Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
    Vector3 TransformPoint(Vector3 p, float* wOut = nullptr) const;
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool isMain = true;
    Color background{0.85f, 0.9f, 0.95f, 1};

    Vector3 WorldToScreenPoint(Vector3 world) const;
    float Aspect() const;
    Matrix4 ViewMatrix() const;        // world to camera (camera looks along +z of its transform)
    Matrix4 ProjectionMatrix() const;  // OpenGL clip space

    // The first enabled main camera on an active object, or null.
    static Camera* Main();
};

}  // namespace engine
