/*
 * Measures frame times in windows and moves the render scale one level at a time. Waking restores
 * the stored level, applies its scale and hooks the listener that feeds the windows; each change
 * of level is stored and applied together. When the feature is off, the scale is set to 1 and no
 * listener is hooked.
 */
#include "frame/render_scale_manager.h"

#include <algorithm>

#include "engine/render_scale.h"
#include "persistence/player_account.h"
#include "persistence/player_prefs_x.h"

namespace {
// The manager the window's frame times go to; a manager of another world never unhooks it.
const RenderScaleManager* g_listener = nullptr;
}  // namespace

float RenderScaleManager::Scale() const {
    return active_ ? kScales[static_cast<size_t>(level_)] : 1.0f;
}

void RenderScaleManager::Awake() {
    active_ = PentarcLib::PlayerPrefsX::GetBool(PlayerAccount::kIsEnabledRenderScaleKey, true);
    const int stored = PentarcLib::PlayerPrefsX::GetInt(kLevelKey, 0);
    // Anything outside 1 to kMaxLevel falls back to the default, which keeps the index into
    // kScales valid.
    level_ = stored <= 0 || stored > kMaxLevel ? kStoredZeroLevel : stored;
    engine::RenderScale::Set(Scale());
    if (!active_) return;
    g_listener = this;
    engine::RenderScale::SetFrameTimeListener([this](float seconds) { OnFrameTime(seconds); });
}

void RenderScaleManager::OnDestroy() {
    if (g_listener != this) return;
    g_listener = nullptr;
    engine::RenderScale::SetFrameTimeListener(nullptr);
}

void RenderScaleManager::OnApplicationPause(bool paused) {
    paused_ = paused;
    frames_ = 0;  // a window straddling the pause would mix two paces
    sum_ = 0;
}

void RenderScaleManager::OnFrameTime(float seconds) {
    if (!active_) return;
    if (paused_) return;
    if (!(seconds >= 0) || seconds > kLongestCountedFrame)
        return;  // not a number, a clock gone back, a hitch
    sum_ += seconds;
    if (++frames_ < kWindowFrames) return;
    const float mean = sum_ / static_cast<float>(frames_);
    frames_ = 0;
    sum_ = 0;
    // Sixty frames that sum to 1.8 s have a mean of 0.03 s, above 0.025, so level 4 drops to 3.
    if (mean > kSlowFrameSeconds) {
        fastWindows_ = 0;
        if (level_ > 1) SetLevel(level_ - 1);
    } else if (mean < kFastFrameSeconds) {
        if (++fastWindows_ >= kFastWindowsToStepUp) {
            fastWindows_ = 0;
            if (level_ < kMaxLevel) SetLevel(level_ + 1);
        }
    } else {
        // A mean between the two limits breaks the run of fast windows, so the count starts over.
        fastWindows_ = 0;
    }
}

void RenderScaleManager::SetLevel(int level) {
    level_ = level;
    PentarcLib::PlayerPrefsX::SetInt(kLevelKey, level_);
    engine::RenderScale::Set(Scale());
}
