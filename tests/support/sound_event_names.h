// The authored name of each sound event (data/audio.json's keys), in SoundEvent order.
#pragma once

#include <array>

#include "frame/sound_events.h"

namespace test_support {

inline constexpr std::array<const char*, kSoundEventCount> kSoundEventNames = {
    "pickup",      "recruit", "merge", "hit",    "kill",      "memberLost",
    "zoneWarning", "win",     "lose",  "button", "zoneComing"};

inline const char* SoundEventName(SoundEvent e) {
    return kSoundEventNames[static_cast<size_t>(e)];
}

}  // namespace test_support
