/*
 * Times an effect by comparing the world clock with the moment of Play, so a non-looping one ends
 * without any update.
 */
#include "engine/particle_effect.h"

#include "engine/world.h"

namespace engine {

void ParticleEffect::Play() {
    playing_ = true;
    startTime_ = GetWorld().Time().time;
    ++plays_;
}

void ParticleEffect::Stop() { playing_ = false; }

bool ParticleEffect::IsPlaying() const {
    if (!playing_) return false;
    return looping || Elapsed() < duration;
}

float ParticleEffect::Elapsed() const {
    return static_cast<float>(GetWorld().Time().time - startTime_);
}

// An effect not yet played counts as finished, so Play must come before this runs.
void SelfDestructWhenDone::Update() {
    auto* fx = GetGameObject().GetComponent<ParticleEffect>();
    if (!fx || !fx->IsPlaying()) GetWorld().Destroy(GetGameObject());
}

}  // namespace engine
