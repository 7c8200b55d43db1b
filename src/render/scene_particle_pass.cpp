// Particle bursts: each playing effect becomes a fixed set of dots moved along its time.
#include "render/scene_passes.h"

#include <cmath>

#include "engine/particle_effect.h"
#include "engine/particle_pool.h"

namespace render::scene {

using engine::Color;
using engine::Vector3;

ParticlePass::~ParticlePass() {
    // Each GL entry point is a function pointer that stays null until loaded, so the calls below
    // must not be reached without it.
    if (!GlLoaded()) return;
    gl::DeleteBuffers(1, &instances_.id);
    gl::DeleteVertexArrays(1, &vao_);
}

// Needs a current GL context and must run before Draw. The vertex array records the buffer's id
// with each attribute, so StreamBuffer can later regrow the storage under the same id without
// these pointers being set again.
void ParticlePass::Init() {
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &instances_.id);
    gl::BindBuffer(GL_ARRAY_BUFFER, instances_.id);
    Attrib(0, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, posSize), true);
    Attrib(1, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, color), true);
}

// Keeps no state between frames: every dot is recomputed from the elapsed time and the object's
// slot, so the same moment gives the same picture.
void ParticlePass::Add(const engine::ParticleEffect& fx) {
    const engine::Transform& tr = fx.GetTransform();
    const Vector3 o = tr.Position();
    const float size = std::max(0.2f, tr.LossyScale().x);
    // Keeps the fmod and the division below away from zero.
    const float duration = fx.Duration() > 0 ? fx.Duration() : 0.5f;
    float t = std::max(0.0f, fx.Elapsed());
    // Wrapped before k is taken: with a duration of 0.5, an elapsed 1.3 becomes 0.3 and k 0.6. A
    // burst that doesn't loop stops at k = 1, where alpha is 0.
    if (fx.looping) t = std::fmod(t, duration);
    const float k = std::clamp(t / duration, 0.0f, 1.0f);
    // Neighbouring slots lie 7919 apart, far more than the 14 dots, so their seed + i ranges don't
    // overlap.
    const uint32_t seed = fx.GetGameObject().Id().index * 7919u;
    const Color c = fx.color;
    const std::string& kind = fx.kind;
    constexpr int kCount = 14;
    for (int i = 0; i < kCount; ++i) {
        // Steps of about 137.5 degrees spread the dots evenly round the circle; the hash adds up
        // to half a radian.
        const float a = static_cast<float>(i) * 2.39996f + Hash01(seed + static_cast<uint32_t>(i)) * 0.5f;
        const float sp = 0.6f + 0.8f * Hash01(seed * 31u + static_cast<uint32_t>(i));
        const float ca = std::cos(a), sa = std::sin(a);
        Vector3 q;
        float sz;
        float alpha = c.a * (1.0f - k * k);
        if (kind == "recruit") {
            const float r = (0.25f + 0.35f * k) * sp;
            q = {ca * r, 0.15f + k * 1.3f * sp, sa * r};
            sz = 0.13f * (1.0f - 0.6f * k);
        } else if (kind == "merge") {
            const float r = 0.2f + k * 1.1f;
            q = {ca * r, 0.35f + 0.15f * std::sin(k * engine::kPi), sa * r};
            sz = 0.16f * (1.0f - 0.6f * k);
        } else if (kind == "death") {
            const float h = 2.2f + sp * 1.6f;
            // Flight in seconds, not in k: with sp = 1 the height is 1.075 at t = 0.5, and by t =
            // 1 the floor of 0.05 holds it.
            q = {ca * sp * 1.6f * t, std::max(0.05f, 0.4f + h * t - 4.9f * t * t), sa * sp * 1.6f * t};
            sz = 0.15f * (1.0f - 0.7f * k);
        } else {  // "attack" and any other kind: a quick spray of sparks
            const float r = k * 0.8f * sp;
            q = {ca * r, 0.55f + 0.3f * std::sin(k * engine::kPi) * sp, sa * r};
            sz = 0.09f * (1.0f - 0.5f * k);
        }
        q *= size;
        particles_.push_back({{o.x + q.x, o.y + q.y, o.z + q.z, sz * size}, {c.r, c.g, c.b, alpha}});
    }
}

void ParticlePass::AddPool(const engine::ParticlePool& pool) {
    for (int i = 0; i < pool.Count(); ++i) {
        const engine::Particle& p = pool.At(i);
        // A particle without a positive life counts as finished and gets alpha 0.
        const float k = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        // Full size at first, shrinking and fading over the last part of its life.
        const float fade = k < 0.6f ? 1.0f : 1.0f - (k - 0.6f) / 0.4f;
        // At k = 0.8 fade is 0.5: 70% of the size, half the alpha.
        particles_.push_back({{p.position.x, p.position.y, p.position.z, p.size * (0.4f + 0.6f * fade)},
                              {p.color.r, p.color.g, p.color.b, p.color.a * fade}});
    }
}

int ParticlePass::Draw(const Programs& programs, const SceneView& view) {
    if (particles_.empty()) return 0;
    state::Blend(true);
    // Left off afterwards, so a later opaque draw must turn depth writes on again, as
    // ModelPass::Draw does.
    state::DepthMask(false);
    state::UseProgram(programs.particle);
    state::Uniform3f(programs.particleRight, view.right.x, view.right.y, view.right.z);
    state::Uniform3f(programs.particleUp, view.up.x, view.up.y, view.up.z);
    state::BindVertexArray(vao_);
    instances_.Upload(particles_.data(), particles_.size() * sizeof(ParticleInstance));
    gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles_.size()));
    return 1;
}

}  // namespace render::scene
