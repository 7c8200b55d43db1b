/*
 * Keeps the times of the latest corner taps, oldest first, and loads the cheat scene when five of
 * them span at most three seconds. A press anywhere else starts the count again.
 */
#include "ui/cheats/cheat_gesture.h"

#include "engine/input.h"
#include "engine/world.h"
#include "frame/game_manager.h"

void CheatGesture::Update() {
    engine::World& world = GetWorld();
    const engine::Input& input = world.GetInput();
    if (!input.PointerWentDown()) return;
    const engine::Vector2 p = input.PointerPosition();  // pixels from the bottom-left corner
    const float w = static_cast<float>(world.ScreenWidth()), h = static_cast<float>(world.ScreenHeight());
    if (!(p.x <= w * kCornerShare && p.y >= h * (1 - kCornerShare))) {
        count_ = 0;
        return;
    }
    const double now = world.Time().unscaledTime;
    // A full list that was too slow drops its oldest tap. Taps at 0, 1, 2, 3 and 4 s span 4 s; one
    // more at 4.5 leaves 1 to 4.5, still too long, and another at 4.8 leaves 2 to 4.8, which opens
    // the menu.
    if (count_ == kTaps) {
        for (int i = 1; i < kTaps; ++i) taps_[static_cast<size_t>(i - 1)] = taps_[static_cast<size_t>(i)];
        --count_;
    }
    taps_[static_cast<size_t>(count_++)] = now;
    if (count_ == kTaps && now - taps_[0] <= kWithinSeconds) {
        count_ = 0;
        if (world.ActiveSceneName() != GameManager::kCheatSceneName)
            world.LoadScene(GameManager::kCheatSceneName);
    }
}
