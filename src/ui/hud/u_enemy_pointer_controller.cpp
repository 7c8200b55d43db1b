#include "ui/hud/u_enemy_pointer_controller.h"

#include <algorithm>
#include <vector>

#include "arena/enemy.h"
#include "arena/stage_progress_manager.h"
#include "engine/ui.h"
#include "frame/game_manager.h"
#include "ui/hud/edge_marker_stack.h"
#include "ui/hud/u_enemy_pointer.h"

void UEnemyPointerController::Start() {
    StageProgressManager* registry = GameManager::StageProgressManager();
    if (!registry) return;  // no match running (menus, tools): no bots to point at
    // Subscribe first, then catch up, so a bot registered in between cannot be missed.
    registry->OnEnemyAddedEvent().AddListener(*this, [this](Enemy* enemy) { SpawnEnemyPointer(enemy); });
    // A copy: a pointer's creation must not be able to disturb the walk over the registry.
    const std::vector<engine::Ref<Enemy>> enemies = registry->Enemies();
    for (const engine::Ref<Enemy>& enemy : enemies)
        if (Enemy* e = enemy.Get()) SpawnEnemyPointer(e);
}

void UEnemyPointerController::SpawnEnemyPointer(Enemy* target) {
    if (!target || !enemyPointerTemplate) return;
    engine::GameObject& pointer = GetWorld().Instantiate(*enemyPointerTemplate, &GetTransform());
    if (auto* p = pointer.GetComponent<UEnemyPointer>()) {
        p->Init(target);
        pointers_.push_back(p);
    }
}

void UEnemyPointerController::LateUpdate() {
    std::vector<UEnemyPointer*>& shown = shown_;
    shown.clear();
    std::erase_if(pointers_, [](const engine::Ref<UEnemyPointer>& p) { return !p; });
    for (const engine::Ref<UEnemyPointer>& ref : pointers_) {
        UEnemyPointer* p = ref.Get();
        if (!p->IsActiveAndEnabled()) continue;
        p->Refresh();
        if (p->IsShown()) shown.push_back(p);
    }
    // Stacking only moves the markers on screen (they take no taps): nothing to do where nobody looks.
    if (shown.empty() || !GetWorld().IsDrawn()) return;
    auto* rect = shown.front()->GetGameObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const engine::Rect markerRect = rect ? rect->ScreenRect() : engine::Rect{};
    const float size = std::max(markerRect.width, markerRect.height);
    const float w = static_cast<float>(GetWorld().ScreenWidth());
    const float h = static_cast<float>(GetWorld().ScreenHeight());
    const UEnemyPointer& first = *shown.front();
    const engine::Rect pointerRect{first.ScreenCentre().x - first.ScreenBounds().x,
                                   first.ScreenCentre().y - first.ScreenBounds().y,
                                   first.ScreenBounds().x * 2, first.ScreenBounds().y * 2};
    const engine::Rect freeArea{sideInset * scale, bottomInset * scale, w - 2 * sideInset * scale,
                                h - (topInset + bottomInset) * scale};
    std::vector<engine::Vector2>& points = points_;
    points.clear();
    for (const UEnemyPointer* p : shown) points.push_back(p->EdgePoint());
    edge_markers::Stack(points, pointerRect, freeArea, size);
    for (size_t i = 0; i < shown.size(); ++i)
        if (auto* r = shown[i]->GetGameObject().GetComponent<engine::RectTransform>())
            r->SetScreenPosition(points[i]);
}
