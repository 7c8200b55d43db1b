// The game's feedback events and the table that maps each to a clip, a volume and a shortest gap
// between two plays (a crowd can pick up dozens of pickups a second; one blip per gap is enough),
// and, for the few worth feeling, to a vibration pulse with a gap of its own.
// Authored in data/audio.json:
//   { "events": { "pickup": { "clip": "pickup", "volume": 0.35, "minInterval": 0.06 }, ... },
//     "haptics": { "kill": { "milliseconds": 40 },
//                  "memberLost": { "milliseconds": 15, "minInterval": 0.25 }, ... } }
// Every event must be in "events"; an event's clip name is what the sound backend synthesizes.
// Events left out of "haptics" are not felt.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Assets;
}

enum class SoundEvent {
    Pickup,       // the player's crowd takes a single pickup
    Recruit,      // ... a group of recruits (a pickup worth more than one)
    Merge,        // members of the player's crowd merge into a bigger one
    Hit,          // the player's crowd lands a blow
    Kill,         // the player's crowd destroys another crowd
    MemberLost,   // the player's crowd is hurt
    ZoneWarning,  // the player's crowd leaves the safe zone
    Win,
    Lose,
    Button,      // any on-screen button
    ZoneComing,  // the zone's next shrink is near (once per shrink)
};
inline constexpr size_t kSoundEventCount = 11;

// "pickup", "recruit", "merge", "hit", "kill", "memberLost", "zoneWarning", "win", "lose", "button",
// "zoneComing".
std::optional<SoundEvent> ParseSoundEvent(std::string_view key);

struct SoundCue {
    std::string clip;  // empty: silent
    float volume = 1;
    float minInterval = 0;  // unscaled seconds
};

struct HapticCue {
    int milliseconds = 0;   // 0: not felt
    float minInterval = 0;  // unscaled seconds
};

struct SoundTable {
    std::array<SoundCue, kSoundEventCount> cues;
    std::array<HapticCue, kSoundEventCount> pulses;
};

// When each event last went off, so a player of sounds or pulses can keep its shortest gaps.
class EventGaps {
public:
    // True when the event never went off, or at least `minInterval` seconds ago.
    bool IsDue(SoundEvent e, double now, float minInterval) const;
    void Mark(SoundEvent e, double now);

private:
    std::array<double, kSoundEventCount> last_{};
    std::array<bool, kSoundEventCount> fired_{};
};

inline constexpr const char* kAudioFile = "audio.json";
// DataError on a missing event, an unknown one or a value out of range (in either table).
std::shared_ptr<const SoundTable> LoadSoundTable(const engine::Assets& assets);
