// Camera matrices and projection; conventions at the top of camera.h.
#include "engine/camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/trig.h"
#include "engine/world.h"

namespace engine {

namespace {
// Main() cache: valid for one world and frame while no camera changed.
struct MainCache {
    const World* world = nullptr;
    uint64_t frame = 0;
    uint64_t epoch = 0;
    bool valid = false;
    Camera* camera = nullptr;
};
MainCache g_main;
uint64_t g_cameraEpoch = 1;
// Every awoken camera of every world, in the order they awoke: the order the world keeps its
// behaviours in, so the first eligible one here is the first the world would list. Main() scans
// these few instead of every behaviour of the scene.
std::vector<Camera*> g_cameras;

bool Eligible(const Camera& c) {
    return c.isMain && c.IsActiveAndEnabled() && !c.GetGameObject().IsDestroying();
}
}  // namespace

Matrix4 Matrix4::Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

Vector3 Matrix4::TransformPoint(Vector3 p, float* wOut) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (wOut) *wOut = w;
    if (w != 0 && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

float Camera::Aspect() const {
    const World& w = GetWorld();
    return static_cast<float>(std::max(1, w.ScreenWidth())) /
           static_cast<float>(std::max(1, w.ScreenHeight()));
}

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const Quaternion rotation = t.Rotation();
    const Vector3 position = t.Position();
    if (!view_.valid || !SameBits(view_.rotation, rotation) || !SameBits(view_.position, position))
        view_ = {position, rotation, MakeViewMatrix(position, rotation), true};
    return view_.matrix;
}

Matrix4 Camera::MakeViewMatrix(Vector3 p, Quaternion rotation) const {
    // Inverse of the camera's rigid transform: rows are its right / up / forward axes.
    Quaternion q = rotation.Normalized();
    Vector3 r = q * Vector3::Right(), u = q * Vector3::Up(), f = q * Vector3::Forward();
    Matrix4 v;
    v.m[0] = r.x, v.m[4] = r.y, v.m[8] = r.z, v.m[12] = -Vector3::Dot(r, p);
    v.m[1] = u.x, v.m[5] = u.y, v.m[9] = u.z, v.m[13] = -Vector3::Dot(u, p);
    v.m[2] = f.x, v.m[6] = f.y, v.m[10] = f.z, v.m[14] = -Vector3::Dot(f, p);
    v.m[3] = 0, v.m[7] = 0, v.m[11] = 0, v.m[15] = 1;
    return v;
}

Matrix4 Camera::ProjectionMatrix() const {
    const World& w = GetWorld();
    ProjectionCache& c = projection_;
    if (!c.valid || !SameBits(c.fieldOfView, fieldOfView) || !SameBits(c.nearClip, nearClip) ||
        !SameBits(c.farClip, farClip) || c.width != w.ScreenWidth() || c.height != w.ScreenHeight())
        c = {fieldOfView, nearClip, farClip, w.ScreenWidth(), w.ScreenHeight(), MakeProjectionMatrix(), true};
    return c.matrix;
}

Matrix4 Camera::MakeProjectionMatrix() const {
    float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
    float n = std::isfinite(nearClip) ? std::max(nearClip, 1e-4f) : 0.3f;
    float f = std::isfinite(farClip) ? farClip : 1000.0f;
    if (f <= n * 1.0001f) f = n * 1.0001f + 1e-3f;
    float focal = 1.0f / engine::Tan(fov * kDeg2Rad * 0.5f);
    Matrix4 p;
    for (float& e : p.m) e = 0;
    p.m[0] = focal / Aspect();
    p.m[5] = focal;
    p.m[10] = (f + n) / (f - n);
    p.m[14] = -2 * f * n / (f - n);
    p.m[11] = 1;  // w = depth along +z
    return p;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 view = ViewMatrix().TransformPoint(world);
    Matrix4 proj = ProjectionMatrix();
    float depth = view.z;
    float w = std::fabs(depth) < 1e-6f ? 1e-6f : depth;
    float ndcX = proj.m[0] * view.x / w, ndcY = proj.m[5] * view.y / w;
    const World& wd = GetWorld();
    return {(ndcX + 1) * 0.5f * static_cast<float>(wd.ScreenWidth()),
            (ndcY + 1) * 0.5f * static_cast<float>(wd.ScreenHeight()), depth};
}

Camera* Camera::Main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    uint64_t frame = world->Time().frameCount;
    if (g_main.valid && g_main.world == world && g_main.frame == frame && g_main.epoch == g_cameraEpoch &&
        (!g_main.camera || Eligible(*g_main.camera)))
        return g_main.camera;
    Camera* found = nullptr;
    for (Camera* c : g_cameras) {
        if (&c->GetWorld() == world && Eligible(*c)) {
            found = c;
            break;
        }
    }
    g_main = {world, frame, g_cameraEpoch, true, found};
    return found;
}

// Any change to the set of cameras drops the cache; the destructor makes sure it never dangles.
Camera::~Camera() {
    ++g_cameraEpoch;
    std::erase(g_cameras, this);
}
void Camera::Awake() {
    g_cameras.push_back(this);
}
void Camera::OnEnable() {
    ++g_cameraEpoch;
}
void Camera::OnDisable() {
    ++g_cameraEpoch;
}

}  // namespace engine
