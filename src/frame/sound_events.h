// The game's sound events and the table that maps each to a clip, a volume and a shortest gap
// between two plays (a crowd can pick up dozens of pickups a second; one blip per gap is enough).
// Authored in data/audio.json:
//   { "events": { "pickup": { "clip": "pickup", "volume": 0.35, "minInterval": 0.06 }, ... } }
// Every event must be there; an event's clip name is what the sound backend synthesizes.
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
    Button,  // any on-screen button
};
inline constexpr size_t kSoundEventCount = 10;

// "pickup", "recruit", "merge", "hit", "kill", "memberLost", "zoneWarning", "win", "lose", "button".
const char* SoundEventKey(SoundEvent e);
std::optional<SoundEvent> ParseSoundEvent(std::string_view key);

struct SoundCue {
    std::string clip;  // empty: silent
    float volume = 1;
    float minInterval = 0;  // unscaled seconds
};

struct SoundTable {
    std::array<SoundCue, kSoundEventCount> cues;
    const SoundCue& Cue(SoundEvent e) const { return cues[static_cast<size_t>(e)]; }
};

inline constexpr const char* kAudioFile = "audio.json";
// DataError on a missing event, an unknown one or a value out of range.
std::shared_ptr<const SoundTable> LoadSoundTable(const engine::Assets& assets);
