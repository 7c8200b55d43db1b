// Short vibration pulses for the feedback events worth feeling (a kill, members lost, the level's
// end, a button), as the authored table maps them. Nothing is felt while the settings store's
// "IsVibrationOn" reads 0 (read at every pulse, so the settings toggle takes effect at once), while
// the match is paused or while the application is in the background. A phone's new pulse replaces
// the running one, so a pulse that would end before the running one is dropped: the win's long
// buzz is not cut short by the kill that ended the match in the same instant.
#pragma once

#include <memory>

#include "engine/behaviour.h"
#include "frame/sound_events.h"

class HapticsPlayer : public engine::Behaviour {
public:
    static constexpr const char* kVibrationOnKey = "IsVibrationOn";  // int 1 / 0, missing reads as on

    std::shared_ptr<const SoundTable> sounds;  // authored; null: nothing is felt

    // The event's pulse, unless switched off, paused, unmapped or felt less than its gap ago.
    void PlayEvent(SoundEvent e);
    static bool IsVibrationOn();

protected:
    void OnApplicationPause(bool paused) override { inBackground_ = paused; }

private:
    EventGaps gaps_;
    bool inBackground_ = false;
    double busyUntil_ = 0;  // unscaled time the last pulse ends
};
