#include "ui/hud/u_danger_zone.h"

#include <cmath>
#include <numbers>

#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "engine/trig.h"
#include "engine/accessibility.h"
#include "engine/world.h"
#include "frame/game_manager.h"

void UDangerZone::Awake() {
    SetWarning(false);
}

void UDangerZone::Watch(::Player* player) {
    watched_ = player;
    if (!player) return;
    player->OnCharacterEnteredOutsideZoneEvent().AddListener(*this, [this] { SetWarning(true); });
    player->OnCharacterExitedOutsideZoneEvent().AddListener(*this, [this] { SetWarning(false); });
    // Caught up: the player may already stand outside when the HUD starts watching.
    SetWarning(player->ZoneChecker().IsOutsideSafeZone());
}

void UDangerZone::SetWarning(bool warning) {
    if (warning && !warning_) shownAt_ = GetWorld().Time().unscaledTime;
    warning_ = warning;
    engine::GameObject* root = rootObj.Get();
    if (root && root->ActiveSelf() != warning) root->SetActive(warning);
}

void UDangerZone::Update() {
    // The player can come after the HUD, and a new one after a respawn: follow whoever is registered.
    StageProgressManager* registry = GameManager::StageProgressManager();
    ::Player* player = registry ? registry->Player() : nullptr;
    if (player != watched_.Get()) {
        if (!player) SetWarning(false);
        Watch(player);
    }
    if (!warning_) return;
    engine::GameObject* root = rootObj.Get();
    if (!root) return;
    const double t = pulseSeconds > 0 ? (GetWorld().Time().unscaledTime - shownAt_) / pulseSeconds : 0.0;
    // Reduced motion: a steady edge instead of a flashing one.
    const float wave =
        engine::Accessibility().reducedMotion
            ? 0.5f
            : 0.5f - 0.5f * engine::Cos(static_cast<float>(std::fmod(t, 1.0)) * 2 * std::numbers::pi_v<float>);
    const float alpha = minAlpha + (maxAlpha - minAlpha) * wave;
    for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true)) image->color.a = alpha;
}
