// One pool of short-lived particles for every effect of a scene: bursts, sparks, confetti. The
// pool holds at most kCapacity particles and never allocates after its creation; a burst that
// finds it full replaces live particles in turn. It draws from its own random sequence, so effects
// never touch the game's random source and a run's outcome is the same with or without them.
// The renderer draws every live particle in one instanced call, and adds the screen shake to its
// view (the camera object itself never moves, so what the game sees as on screen is unchanged).
#pragma once

#include <array>
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

struct Particle {
    Vector3 position, velocity;
    Color color;
    float size = 0.1f;  // world units
    float life = 0;     // seconds in all
    float age = 0;      // seconds so far
    float gravity = 0;  // units / s^2, downwards
    float drag = 0;     // share of the speed lost per second
};

// A burst's look: `count` particles from `position` (spread over `radius` on the ground) flying
// out at about `speed`, `up` of it upwards, in `color` with a little variation.
struct Burst {
    Vector3 position;
    Color color{1, 1, 1, 1};
    int count = 12;
    float radius = 0.2f;
    float speed = 2;
    float up = 0.5f;
    float size = 0.12f;
    float life = 0.6f;
    float gravity = 6;
    float drag = 1;
    float colorJitter = 0.1f;  // random shift of each channel
};

class ParticlePool final : public Behaviour {
public:
    static constexpr int kCapacity = 2048;

    void Emit(const Burst& burst);
    // A short shake of the view, `strength` units at its start; off with reduced motion.
    void Shake(float strength, float seconds = 0.35f);
    // Players who asked for less motion get no shake (the settings screen sets this).
    static void SetReducedMotion(bool reduced) { reducedMotion_ = reduced; }
    static bool ReducedMotion() { return reducedMotion_; }

    int Count() const { return count_; }
    const Particle& At(int i) const { return particles_[static_cast<size_t>(i)]; }
    int HighWater() const { return highWater_; }
    uint64_t Emitted() const { return emitted_; }
    // The view's displacement now (zero when still).
    Vector3 ShakeOffset() const;

    // A number in [0, 1) from the pool's own sequence.
    float Random();

protected:
    void LateUpdate() override;

private:
    Particle& Slot();

    std::array<Particle, kCapacity> particles_{};
    int count_ = 0;
    int highWater_ = 0;
    uint64_t emitted_ = 0;
    int replaceAt_ = 0;
    uint64_t random_ = 0x9E3779B97F4A7C15ull;
    float shakeStrength_ = 0, shakeLeft_ = 0, shakeSeconds_ = 0, shakeClock_ = 0;
    static inline bool reducedMotion_ = false;
};

}  // namespace engine
