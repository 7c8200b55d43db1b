/*
 * Places and turns the threat arrow once per frame, after picking the bot it points to. LateUpdate
 * gathers the stage's enemies, lets FindTarget choose one, then projects two points along the
 * ground direction to that bot to get the arrow's screen position and angle. Whenever a step has
 * no usable result the visible part is hidden and the frame ends there, so the next frame tries
 * afresh.
 */
#include "ui/hud/enemy_arrow.h"

#include <cmath>
#include <numbers>

#include "arena/enemy.h"
#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "crowd/group_circle.h"
#include "engine/trig.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/levels_container.h"

using engine::Vector3;

namespace {

// A missing config, level container or section counts as not enabled.
bool ArrowEnabled() {
    const GameConfig* config = GameManager::GameConfig();
    if (!config || !config->levelContainerAsset) return false;
    const LevelSectionsContainer* section = config->levelContainerAsset->CurrentLevelSections();
    return section && section->IsEnabledPlayerArrow;
}

// Height is ignored, and the square root is left out because only the order of distances matters.
float GroundDistanceSquared(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

Enemy* EnemyArrow::FindTarget(const ::Player& player, const std::vector<Enemy*>& enemies) {
    const int32_t power = player.CurrentPower();
    const Vector3 at = player.Position();
    Enemy* best = nullptr;
    float bestDistance = 0;
    for (Enemy* e : enemies) {
        // Power must be strictly greater: against a player of 10, a bot of 10 is skipped and one
        // of 11 qualifies. Null entries are allowed, since LateUpdate passes on references that
        // may have emptied.
        if (!e || e->IsDead() || !e->GetGameObject().ActiveInHierarchy() || e->CurrentPower() <= power)
            continue;
        const float d = GroundDistanceSquared(at, e->Position());
        // A NaN accepted as the first best would stay, because no later distance compares below
        // it.
        if (!std::isfinite(d)) continue;
        // Ties keep the first in the list, so the choice does not flicker between equals.
        if (!best || d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}

void EnemyArrow::Start() {
    if (!ArrowEnabled()) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    SetShown(false);
}

// Touches the object only when its state differs, so calling this every frame costs little.
void EnemyArrow::SetShown(bool shown) {
    engine::GameObject* root = rootObj.Get();
    if (root && root->ActiveSelf() != shown) root->SetActive(shown);
}

void EnemyArrow::LateUpdate() {
    StageProgressManager* registry = GameManager::StageProgressManager();
    ::Player* player = registry ? registry->Player() : nullptr;
    if (!camera_) camera_ = engine::Camera::Main();
    engine::Camera* camera = camera_.Get();
    // Cleared before the early returns so that Target() never reports last frame's bot. It can
    // still name a bot while the arrow is hidden, as the direction and projection checks below
    // come after it is set.
    target_ = nullptr;
    if (!player || player->IsDead() || !camera) {
        SetShown(false);
        return;
    }
    enemies_.clear();
    for (const engine::Ref<Enemy>& ref : registry->Enemies()) enemies_.push_back(ref.Get());
    Enemy* target = FindTarget(*player, enemies_);
    target_ = target;
    if (!target) {
        SetShown(false);
        return;
    }
    const Vector3 centre = player->Position();
    Vector3 dir = target->Position() - centre;
    dir.y = 0;
    const float length = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    // Written as a negated comparison so that a NaN length is caught as well; it also keeps the
    // division below away from zero.
    if (!(length > 1e-4f)) {
        SetShown(false);  // standing on the player: no direction to show
        return;
    }
    dir = dir * (1.0f / length);
    if (circleOf_.Get() != player) {
        // The crowd object holds many members: walk it once per player, not every frame.
        circleOf_ = player;
        circle_ = player->GetGameObject().GetComponentInChildren<GroupCircle>();
    }
    // Without a group circle the arrow sits one unit from the player's centre.
    const float radius = circle_ ? circle_->GroupRadius() : 1.0f;
    const Vector3 tip = camera->WorldToScreenPoint(centre + dir * radius);
    // A second point one unit further out gives the direction as seen on screen, which perspective
    // can turn away from the ground direction. If it lands 10 pixels right of and 10 above the
    // tip, the angle is 45 degrees.
    const Vector3 ahead = camera->WorldToScreenPoint(centre + dir * (radius + 1));
    const float angle = engine::Atan2(ahead.y - tip.y, ahead.x - tip.x);
    // A tip at or behind the camera plane has no meaningful screen position.
    if (tip.z <= 0 || !std::isfinite(tip.x) || !std::isfinite(tip.y) || !std::isfinite(angle)) {
        SetShown(false);
        return;
    }
    SetShown(true);
    if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>())
        rect->SetScreenPosition({tip.x, tip.y});
    if (engine::Transform* arrow = arrowTransform.Get())
        arrow->SetRotation(engine::Quaternion::Euler(0, 0, angle * 180.0f / std::numbers::pi_v<float>));
}
