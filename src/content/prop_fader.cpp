/*
 * Works out which pieces of scenery stand in the way of a crowd and moves their opacity towards
 * faded or full. Start turns the children into bounding spheres once, so a piece that moves later
 * keeps its old sphere. LateUpdate gathers the points to keep in view, makes a SightBox for each,
 * and runs the exact HidesTarget test on spheres that pass the cheap box test.
 */
#include "content/prop_fader.h"

#include <algorithm>

#include "arena/enemy.h"
#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/world.h"
#include "frame/game_manager.h"

using engine::Vector3;

namespace {

constexpr float kCrowdHeight = 0.6f;  // aim at a member's chest, not its feet

void MatchCrowds(std::vector<Vector3>& out) {
    // With no registry no point is added, so nothing counts as hiding and faded pieces return to
    // full opacity.
    StageProgressManager* registry = GameManager::StageProgressManager();
    if (!registry) return;
    if (const Player* p = registry->Player()) out.push_back(p->Position());
    for (const auto& ref : registry->Enemies())
        if (const Enemy* e = ref.Get()) out.push_back(e->Position());
}

}  // namespace

// Projects the centre onto the line and compares squared distances, which needs no square root.
// With the eye at the origin, the target at (0,0,10), a centre at (2,0,5), radius 1 and margin
// 1.5, s is 0.5 and 4 < 6.25, so it hides.
bool HidesTarget(Vector3 eye, Vector3 target, Vector3 centre, float radius, float margin) {
    const Vector3 line = target - eye;
    const float length2 = line.SqrMagnitude();
    // Keeps the division below away from zero when eye and target coincide; the negated form
    // rejects NaN too.
    if (!(length2 > 1e-6f)) return false;
    const float s = Vector3::Dot(centre - eye, line) / length2;
    if (s <= 0 || s >= 1) return false;  // behind the camera, or beyond the crowd
    const float reach = radius + margin;
    return (eye + line * s - centre).SqrMagnitude() < reach * reach;
}

SightBox::SightBox(Vector3 from, Vector3 to)
    : eye(from),
      target(to),
      lo{std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)},
      hi{std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)} {}

bool SightBox::MayHide(Vector3 centre, float radius, float margin) const {
    // The nearest point of the line is inside the box; the slack covers its rounding.
    constexpr float kSlack = 0.01f;
    const float reach = radius + margin + kSlack;
    return centre.x > lo.x - reach && centre.x < hi.x + reach && centre.y > lo.y - reach &&
           centre.y < hi.y + reach && centre.z > lo.z - reach && centre.z < hi.z + reach;
}

void PropFader::Start() {
    for (engine::Transform* child : GetTransform().Children()) {
        Piece piece;
        std::vector<std::pair<Vector3, float>> spheres;
        for (engine::MeshRenderer* mr :
             child->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
            piece.parts.emplace_back(mr);
            const Vector3 s = mr->GetTransform().LossyScale();
            spheres.push_back({mr->GetTransform().Position(), 0.5f * std::max({s.x, s.y, s.z})});
        }
        if (spheres.empty()) continue;
        // The centre must be complete before the radius loop measures from it. Parts at x 0
        // (radius 1) and x 4 (radius 2) give centre 2 and radius 4.
        for (const auto& [at, r] : spheres) piece.centre += at * (1.0f / static_cast<float>(spheres.size()));
        for (const auto& [at, r] : spheres)
            piece.radius = std::max(piece.radius, Vector3::Distance(at, piece.centre) + r);
        pieces_.push_back(std::move(piece));
    }
}

void PropFader::LateUpdate() {
    if (pieces_.empty() || !GetWorld().IsDrawn()) return;  // only the picture reads the fade
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const Vector3 eye = camera->GetTransform().Position();
    points_.clear();
    if (targets)
        targets(points_);
    else
        MatchCrowds(points_);
    sights_.clear();
    for (const Vector3& p : points_) sights_.emplace_back(eye, p + Vector3{0, kCrowdHeight, 0});
    // Unscaled time keeps the fade running while the game is slowed or paused; 1 down to 0.3 takes
    // 0.175 seconds.
    const float step = kFadePerSecond * engine::Time::UnscaledDeltaTime();
    for (Piece& piece : pieces_) {
        bool hides = false;
        for (const SightBox& sight : sights_)
            hides = hides || (sight.MayHide(piece.centre, piece.radius, kCrowdMargin) &&
                              HidesTarget(sight.eye, sight.target, piece.centre, piece.radius, kCrowdMargin));
        const float goal = hides ? kFadedOpacity : 1.0f;
        // Exact comparison works because min and max below land on the goal itself.
        if (piece.opacity == goal) continue;  // most pieces rest: leave their parts alone
        piece.opacity = piece.opacity < goal ? std::min(goal, piece.opacity + step)
                                             : std::max(goal, piece.opacity - step);
        for (const auto& ref : piece.parts)
            if (engine::MeshRenderer* mr = ref.Get()) mr->opacity = piece.opacity;
    }
}
