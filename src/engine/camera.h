// Perspective camera. Screen points are pixels from the bottom-left corner of the screen, z is the
// depth in front of the camera (negative behind it).
//
// Conventions: camera space is left-handed like the world (x right, y up, +z where the camera
// looks); the view matrix uses the transform's position and rotation, not its scale. The projection
// maps that space to OpenGL clip space with w = depth: near -> ndc z -1, far -> +1 (so a renderer
// keeps the default depth test; the left-handed view flips triangle winding, cull accordingly).
// Aspect is the world's screen width / height. Bad settings are tamed, never divided by: fov is
// clamped to 1..179 degrees, near to at least 1e-4, far to beyond near. A point at depth 0 is
// projected as if a hair in front, so the result stays finite. Main() is cached for the frame and
// refreshed when any camera is enabled, disabled or destroyed.
#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
    static Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
    // M * (p, 1), divided by w when w is not 0; w goes to wOut when asked.
    Vector3 TransformPoint(Vector3 p, float* wOut = nullptr) const;
    float At(int row, int col) const { return m[col * 4 + row]; }
};

class Camera final : public Behaviour {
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

    ~Camera() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The last matrices and what they were made from, bit for bit: the HUD projects every bot
    // through the same camera each frame, and the camera moves once a frame at most.
    struct ViewCache {
        Vector3 position;
        Quaternion rotation;
        Matrix4 matrix;
        bool valid = false;
    };
    struct ProjectionCache {
        float fieldOfView = 0, nearClip = 0, farClip = 0;
        int width = 0, height = 0;
        Matrix4 matrix;
        bool valid = false;
    };
    Matrix4 MakeViewMatrix(Vector3 p, Quaternion rotation) const;
    Matrix4 MakeProjectionMatrix() const;
    mutable ViewCache view_;
    mutable ProjectionCache projection_;
};

}  // namespace engine
