/*
 * Three independent decorations that share no state. The bounce hands an endless tween to the
 * tween manager and needs no update of its own, the spin turns its transform a little each frame,
 * and the mesh pick happens once in Start.
 */
#include "ui/motion/motion_effects.h"

#include <cmath>
#include <cstring>

#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "engine/world.h"

void BouncingTween::Start() {
    engine::Tweens()
        .PunchScale(GetTransform(), {0.2f, 0.2f, 0.2f}, 0.7f, 0, 1)
        .SetLoops(-1)
        .SetUnscaled(isIndependentUpdate);
}

engine::Vector3 Rotator::Normalised(engine::Vector3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Written as a negated test so that a NaN length also gives zero, which means no spin.
    if (!(length > 1e-5f)) return {0, 0, 0};
    return {v.x / length, v.y / length, v.z / length};
}

void Rotator::Awake() {
    rotationVector = Normalised(rotationVector);  // authored data may give any length
    frameTime_ = isIndependentUpdate ? &engine::Time::UnscaledDeltaTime : &engine::Time::DeltaTime;
}

void Rotator::Update() {
    const engine::Vector3 euler = rotationVector * (speed * frameTime_());
    // The quaternion is rebuilt only when the angles change bit for bit. At speed 40 and a 0.02 s
    // frame the default axis gives 0.8 degrees, reused while the frame time stays the same.
    if (!hasStep_ || std::memcmp(&euler, &stepEuler_, sizeof euler) != 0) {
        stepEuler_ = euler;
        step_ = engine::Quaternion::Euler(euler);
        hasStep_ = true;
    }
    engine::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * step_);
}

void MeshRandomizer::Awake() {
    if (meshes.empty()) engine::Log::Warning(GetGameObject().Name() + " - Meshes is not assigned!!!");
}

void MeshRandomizer::Start() {
    engine::MeshRenderer* target = targetMeshFilter.Get();
    if (!target || meshes.empty()) return;
    const int count = static_cast<int>(meshes.size());
    int pick;
    if (seed) {
        engine::Random own(*seed);
        pick = own.Range(0, count);
    } else {
        pick = engine::EffectsRng().Range(0, count);
    }
    target->mesh = meshes[static_cast<size_t>(pick)];
}
