// Decoration motion: an endless bounce, a constant spin and a random mesh.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class MeshRenderer;
}

// An endless punch of (0.2, 0.2, 0.2) over 0.7 s, from the first frame.
class BouncingTween : public engine::Behaviour {
public:
    bool isIndependentUpdate = false;  // true: unscaled time

protected:
    void Start() override;
};

class Rotator : public engine::Behaviour {
public:
    bool isIndependentUpdate = false;  // true: unscaled time
    engine::Vector3 rotationVector{0, 1, 0};
    float speed = 40;  // degrees per second along the unit vector

    // Unit length, or zero when it is 1e-5 long or less.
    static engine::Vector3 Normalised(engine::Vector3 v);

protected:
    void Awake() override;
    void Update() override;

private:
    float (*frameTime_)() = nullptr;  // chosen at creation
    // The last frame's turn: at a fixed step every frame turns by the same angles.
    engine::Vector3 stepEuler_{};
    engine::Quaternion step_ = engine::Quaternion::Identity();
    bool hasStep_ = false;
};

// Gives the target a mesh picked at random from the list on the first frame. With a seed, the pick
// comes from a source of its own, so a decoration never moves the game's random sequence.
class MeshRandomizer : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> targetMeshFilter;
    std::vector<std::string> meshes;
    std::optional<uint64_t> seed;

protected:
    void Awake() override;
    void Start() override;
};
