/*
 * Decides whether a feedback event becomes a vibration. The cheap tests run first, and the stored
 * setting is read only for a pulse that passed them.
 */
#include "frame/haptics_player.h"

#include "engine/haptics.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

bool HapticsPlayer::IsVibrationOn() {
    // Anything but a stored 0 is on, as the pause panel shows it.
    return engine::Storage::Settings().GetInt(kVibrationOnKey).value_or(1) != 0;
}

void HapticsPlayer::PlayEvent(SoundEvent e) {
    const auto i = static_cast<size_t>(e);
    if (!sounds || i >= kSoundEventCount) return;
    const HapticCue& cue = sounds->pulses[i];
    if (cue.milliseconds <= 0 || inBackground_) return;
    const StageManager* stage = GameManager::StageManager();
    if (stage && stage->isGamePaused()) return;
    const double now = GetWorld().Time().unscaledTime;
    const double ends = now + cue.milliseconds / 1000.0;
    // After a 400 ms pulse at 10.0, a 40 ms one at 10.1 ends at 10.14, before 10.4, and is dropped
    // without using up its gap.
    if (ends < busyUntil_ || !gaps_.IsDue(e, now, cue.minInterval) || !IsVibrationOn()) return;
    gaps_.Mark(e, now);
    busyUntil_ = ends;
    engine::Vibrate(cue.milliseconds);
}
