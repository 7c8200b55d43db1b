// On the holder of a level's props or edge pieces. Props and edge pieces that stand between the camera and a
// crowd turn see-through, so no rock, tree or wall ever hides a fight. Each piece is a bounding sphere taken
// once from its parts; every late frame a piece whose sphere comes within a crowd's margin of the line from
// the camera to that crowd fades down, and back up once the line is clear. It only writes the parts' opacity:
// nothing of the match reads it, and it draws no random numbers.
#pragma once

#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class MeshRenderer;
}

// Whether a sphere (centre, radius) lies between `eye` and `target`, within `margin` of the line.
bool HidesTarget(engine::Vector3 eye, engine::Vector3 target, engine::Vector3 centre, float radius,
                 float margin);

// The box around the line from `eye` to `target`: a sphere whose centre lies farther than its reach
// outside it cannot hide the target, so most pieces are passed over with six compares.
struct SightBox {
    engine::Vector3 eye, target, lo, hi;
    SightBox(engine::Vector3 from, engine::Vector3 to);
    // False only where HidesTarget(eye, target, centre, radius, margin) is false too.
    bool MayHide(engine::Vector3 centre, float radius, float margin) const;
};

class PropFader final : public engine::Behaviour {
public:
    static constexpr float kFadedOpacity = 0.3f;
    static constexpr float kFadePerSecond = 4;   // opacity a second, down and up
    static constexpr float kCrowdMargin = 1.5f;  // units around a crowd's centre kept clear

    // The points to keep in view; by default the match's crowds. Tests set their own.
    std::function<void(std::vector<engine::Vector3>&)> targets;

    int Pieces() const { return static_cast<int>(pieces_.size()); }

protected:
    // Each child of this object is one piece, made of the mesh renderers under it; taken on the
    // first frame, once the level stands where it plays.
    void Start() override;
    void LateUpdate() override;

private:
    struct Piece {
        std::vector<engine::Ref<engine::MeshRenderer>> parts;
        engine::Vector3 centre;
        float radius = 0;
        float opacity = 1;
    };
    std::vector<Piece> pieces_;
    std::vector<SightBox> sights_;         // reused every frame
    std::vector<engine::Vector3> points_;  // reused every frame
};
