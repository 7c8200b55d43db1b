// The frame's view-projection, from the engine camera's own matrices or built from its transform.
#include "render/scene_passes.h"

#include <cmath>

#include "engine/world.h"

namespace render::scene {
namespace {

using engine::Matrix4;
using engine::Quaternion;
using engine::Vector3;

Matrix4 Mul(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// The engine's main camera when it belongs to this world, else the first main one found in it.
const engine::Camera* FindCamera(const engine::World& world, KindCache& kinds) {
    const engine::Camera* cam = engine::Camera::Main();
    if (cam && &cam->GetWorld() == &world) return cam;
    cam = nullptr;
    world.ForEachBehaviour([&](engine::Behaviour& b) {
        if (cam || kinds.Of(b) != Kind::Camera || !b.IsActiveAndEnabled()) return;
        auto& c = static_cast<engine::Camera&>(b);
        if (c.isMain) cam = &c;
    });
    return cam;
}

}  // namespace

void UpdateView(SceneView& view, const engine::World& world, int width, int height, KindCache& kinds) {
    const engine::Camera* cam = FindCamera(world, kinds);
    Vector3 pos{0, 30, -24};
    Quaternion rot = Quaternion::LookRotation(Vector3{0, 0, 0} - pos);
    float fov = 50, nearClip = 0.3f, farClip = 1000;
    if (cam) {
        pos = cam->GetTransform().Position();
        rot = cam->GetTransform().Rotation();
        fov = cam->fieldOfView;
        nearClip = cam->nearClip;
        farClip = cam->farClip;
        view.background = cam->background;
    }
    view.right = rot * Vector3::Right();
    view.up = rot * Vector3::Up();
    // The engine camera's matrices when it has them; otherwise the same perspective built here
    // (the camera looks along its +z, the screen's x goes right and y up).
    if (cam) {
        Matrix4 proj = cam->ProjectionMatrix();
        if (proj.m[11] != 0 && proj.m[15] == 0) {
            // Its aspect follows the world's screen; the framebuffer's is what is drawn.
            view.viewProj = Mul(proj, cam->ViewMatrix());
            if (world.ScreenWidth() == width && world.ScreenHeight() == height) return;
        }
    }
    Vector3 f = rot * Vector3::Forward();
    Matrix4 viewMatrix;
    const Vector3 axes[3] = {view.right, view.up, f};
    for (int r = 0; r < 3; ++r) {
        viewMatrix.m[0 * 4 + r] = axes[r].x;
        viewMatrix.m[1 * 4 + r] = axes[r].y;
        viewMatrix.m[2 * 4 + r] = axes[r].z;
        viewMatrix.m[3 * 4 + r] = -Vector3::Dot(axes[r], pos);
    }
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    float t = 1.0f / std::tan(std::clamp(fov, 1.0f, 179.0f) * engine::kDeg2Rad * 0.5f);
    nearClip = std::max(nearClip, 1e-3f);
    farClip = std::max(farClip, nearClip * 2);
    Matrix4 proj;
    proj.m[0] = t / aspect;
    proj.m[5] = t;
    proj.m[10] = (farClip + nearClip) / (farClip - nearClip);
    proj.m[11] = 1;
    proj.m[14] = -2 * farClip * nearClip / (farClip - nearClip);
    proj.m[15] = 0;
    view.viewProj = Mul(proj, viewMatrix);
}

}  // namespace render::scene
