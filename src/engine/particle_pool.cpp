/*
 * Keeps the live particles packed in the first count_ entries of a fixed array: Emit fills slots
 * there, and LateUpdate ages, moves and removes them. The same update runs the shake's clock down,
 * from which ShakeOffset works out the displacement on demand.
 */
#include "engine/particle_pool.h"

#include <algorithm>

#include "engine/accessibility.h"
#include "engine/trig.h"
#include "engine/world.h"

namespace engine {

// The state must never be zero, since shifts and xors would then keep it at zero.
float ParticlePool::Random() {
    // xorshift64*: its own sequence, apart from the game's.
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    const uint64_t r = random_ * 2685821657736338717ull;
    // The top 24 bits fit a float exactly, so the result can't round up to 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

// The slot may still hold an old particle, so Emit has to set every field.
Particle& ParticlePool::Slot() {
    if (count_ < kCapacity) return particles_[static_cast<size_t>(count_++)];
    // Full: a cursor walks the pool, so the particles made way for are spread over its age.
    replaceAt_ = (replaceAt_ + 1) % kCapacity;
    return particles_[static_cast<size_t>(replaceAt_)];
}

void ParticlePool::Emit(const Burst& b) {
    const int n = std::clamp(b.count, 0, kCapacity);
    for (int i = 0; i < n; ++i) {
        Particle& p = Slot();
        const float angle = Random() * 2 * kPi;
        const float reach = Random();
        const float c = Cos(angle), s = Sin(angle);
        // Between half and one and a half times the burst's speed: 2 gives 1 to 3.
        const float speed = b.speed * (0.5f + Random());
        p.position = b.position + Vector3{c * b.radius * reach, 0, s * b.radius * reach};
        p.velocity =
            Vector3{c * speed * (1 - b.up), speed * b.up * (0.6f + 0.8f * Random()), s * speed * (1 - b.up)};
        auto jitter = [&](float v) {
            return std::clamp(v + (Random() - 0.5f) * 2 * b.colorJitter, 0.0f, 1.0f);
        };
        p.color = {jitter(b.color.r), jitter(b.color.g), jitter(b.color.b), b.color.a};
        p.size = b.size * (0.7f + 0.6f * Random());
        p.life = b.life * (0.7f + 0.6f * Random());
        p.age = 0;
        p.gravity = b.gravity;
        p.drag = b.drag;
    }
    emitted_ += static_cast<uint64_t>(n);
    highWater_ = std::max(highWater_, count_);
}

void ParticlePool::Shake(float strength, float seconds) {
    // The player's reduced-motion setting turns the shake off like the pool's own switch.
    if (reducedMotion_ || Accessibility().reducedMotion || !(strength > 0) || !(seconds > 0)) return;
    // A new shake must match what is left of the running one: 0.4 at half time counts as 0.2, so
    // 0.3 takes over and 0.1 is dropped.
    if (strength >= shakeStrength_ * (shakeSeconds_ > 0 ? shakeLeft_ / shakeSeconds_ : 0)) {
        shakeStrength_ = strength;
        shakeSeconds_ = shakeLeft_ = seconds;
    }
}

Vector3 ParticlePool::ShakeOffset() const {
    if (reducedMotion_ || Accessibility().reducedMotion || shakeLeft_ <= 0 || shakeSeconds_ <= 0) return {};
    const float k = shakeLeft_ / shakeSeconds_;
    // Squared, so the shake fades smoothly: at half time a quarter of the strength remains.
    const float a = shakeStrength_ * k * k;
    return {a * Sin(shakeClock_ * 71), a * 0.5f * Sin(shakeClock_ * 53 + 1), a * Sin(shakeClock_ * 89 + 2)};
}

void ParticlePool::LateUpdate() {
    const float dt = Time::DeltaTime();
    shakeClock_ += dt;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    int i = 0;
    while (i < count_) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // The moved particle hasn't been updated this frame, so i stays put to visit it next.
            p = particles_[static_cast<size_t>(--count_)];  // swap the last one in
            continue;
        }
        p.velocity.y -= p.gravity * dt;
        // Without the floor at 0, a long frame with strong drag would reverse the velocity.
        p.velocity *= std::max(0.0f, 1 - p.drag * dt);
        p.position += p.velocity * dt;
        if (p.position.y < 0.02f) {  // settles on the ground
            p.position.y = 0.02f;
            p.velocity.y = 0;
        }
        ++i;
    }
}

}  // namespace engine
