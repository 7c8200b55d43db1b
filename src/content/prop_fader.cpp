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
    StageProgressManager* registry = GameManager::StageProgressManager();
    if (!registry) return;
    if (const Player* p = registry->Player()) out.push_back(p->Position());
    for (const auto& ref : registry->Enemies())
        if (const Enemy* e = ref.Get()) out.push_back(e->Position());
}

}  // namespace

bool HidesTarget(Vector3 eye, Vector3 target, Vector3 centre, float radius, float margin) {
    const Vector3 line = target - eye;
    const float length2 = line.SqrMagnitude();
    if (!(length2 > 1e-6f)) return false;
    const float s = Vector3::Dot(centre - eye, line) / length2;
    if (s <= 0 || s >= 1) return false;  // behind the camera, or beyond the crowd
    const float reach = radius + margin;
    return (eye + line * s - centre).SqrMagnitude() < reach * reach;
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
    const float step = kFadePerSecond * engine::Time::UnscaledDeltaTime();
    for (Piece& piece : pieces_) {
        bool hides = false;
        for (const Vector3& p : points_)
            hides = hides || HidesTarget(eye, p + Vector3{0, kCrowdHeight, 0}, piece.centre, piece.radius,
                                         kCrowdMargin);
        const float goal = hides ? kFadedOpacity : 1.0f;
        if (piece.opacity == goal) continue;  // most pieces rest: leave their parts alone
        piece.opacity = piece.opacity < goal ? std::min(goal, piece.opacity + step)
                                             : std::max(goal, piece.opacity - step);
        for (const auto& ref : piece.parts)
            if (engine::MeshRenderer* mr = ref.Get()) mr->opacity = piece.opacity;
    }
}
