#include "ui/hud/u_enemy_pointer.h"

#include <cmath>
#include <numbers>
#include <string>

#include "arena/enemy.h"
#include "arena/pointer_indicator_core.h"
#include "crowd/character_color_scheme.h"
#include "engine/accessibility.h"
#include "engine/number_format.h"
#include "engine/world.h"

using engine::Vector3;

namespace {

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void UEnemyPointer::Awake() {
    mainCamera_ = engine::Camera::Main();
    const float w = static_cast<float>(GetWorld().ScreenWidth());
    const float h = static_cast<float>(GetWorld().ScreenHeight());
    screenCentre_ = Vector3{w / 2, h / 2, 0};
    screenBounds_ = Vector3{w / 2 * screenBoundOffset, h / 2 * screenBoundOffset, 0};
    // Nothing is known about the bot yet: stay out of sight until the first update places the pointer.
    SetShown(false);
}

void UEnemyPointer::Init(Enemy* targetEnemy) {
    targetEnemy_ = targetEnemy;
    if (targetEnemy) ApplyTint(*targetEnemy);
}

void UEnemyPointer::ApplyTint(const Enemy& enemy) {
    // A bot is registered (and so gets its pointer) before it picks its colour on its first frame,
    // and it may change colour later: the tint follows whatever scheme the bot wears now.
    const CharacterColorScheme* scheme = enemy.CharacterColorScheme();
    const bool colorVision = engine::Accessibility().colorVision;
    if (!scheme || (scheme == tintedWith_ && colorVision == tintedForColorVision_)) return;
    if (engine::Image* image = arrowImage.Get()) {
        image->color = colorVision ? scheme->colorVisionColor : scheme->indicatorPointerColor;
        tintedWith_ = scheme;
        tintedForColorVision_ = colorVision;
    }
}

Enemy* UEnemyPointer::TargetEnemy() const {
    return targetEnemy_.Get();
}

engine::Camera* UEnemyPointer::Camera() {
    // Taken at creation; a pointer made before any camera existed (or whose camera went away) picks
    // up the next main camera instead of staying blind for the rest of the match.
    if (!mainCamera_) mainCamera_ = engine::Camera::Main();
    return mainCamera_.Get();
}

void UEnemyPointer::SetShown(bool shown) {
    engine::GameObject* root = rootObj.Get();
    if (root && root->ActiveSelf() != shown) root->SetActive(shown);
}

bool UEnemyPointer::IsShown() const {
    const engine::GameObject* root = rootObj.Get();
    return root && root->ActiveSelf();
}

void UEnemyPointer::Refresh() {
    Enemy* enemy = targetEnemy_.Get();
    if (!enemy || enemy->IsDead()) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    engine::Camera* camera = Camera();
    if (camera && enemy->GetGameObject().ActiveInHierarchy()) {
        Vector3 s = PointerIndicatorCore::GetScreenPosition(*camera, enemy->Position());
        if (!PointerIndicatorCore::IsTargetVisible(s)) {
            float angle = 0;
            PointerIndicatorCore::GetArrowIndicatorPositionAndAngle(s, angle, screenCentre_, screenBounds_);
            // A broken camera or bot position gives no direction; a pointer thrown to NaN would be
            // drawn nowhere or everywhere, so it waits hidden for a usable frame.
            if (IsFinite(s) && std::isfinite(angle)) {
                SetShown(true);
                ApplyTint(*enemy);
                if (engine::Transform* arrow = arrowTransform.Get())
                    arrow->SetRotation(
                        engine::Quaternion::Euler(0, 0, angle * 180.0f / std::numbers::pi_v<float>));
                edgePoint_ = {s.x, s.y};
                if (!GetWorld().IsDrawn()) return;  // where it stands and what it says are only seen
                if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>())
                    rect->SetScreenPosition(edgePoint_);
                if (engine::Label* label = enemyPowerText.Get())
                    label->text = engine::FormatHud(enemy->CurrentPower());
                return;
            }
        }
    }
    SetShown(false);
}
