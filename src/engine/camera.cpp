// Placeholder until the real camera lands.
#include "engine/camera.h"

#include "engine/world.h"

namespace engine {
Matrix4 Matrix4::Multiply(const Matrix4& a, const Matrix4&) { return a; }
Vector3 Matrix4::TransformPoint(Vector3 p, float*) const { return p; }
Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return w; }
float Camera::Aspect() const { return 1; }
Matrix4 Camera::ViewMatrix() const { return {}; }
Matrix4 Camera::ProjectionMatrix() const { return {}; }
Camera* Camera::Main() { return nullptr; }
}  // namespace engine
