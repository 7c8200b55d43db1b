// Particle effect stand-in: plays for its duration (or until stopped when looping). The renderer
// draws a burst of the effect's kind and colour while it plays.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

class ParticleEffect final : public Behaviour {
public:
    std::string kind = "burst";  // what the renderer draws: "recruit", "merge", "attack", "death", ...
    float duration = 0.5f;
    bool looping = false;
    Color color{1, 1, 1, 1};

    void Play();
    void Stop();
    bool IsPlaying() const;
    float Duration() const { return duration; }
    // Seconds since Play, for drawing.
    float Elapsed() const;
    int PlayCount() const { return plays_; }

private:
    bool playing_ = false;
    double startTime_ = 0;
    int plays_ = 0;
};

// Removes its object once the effect on the same object has finished playing.
class SelfDestructWhenDone : public Behaviour {
protected:
    void Update() override;
};

}  // namespace engine
