/*
 * Loads the authored feedback table and tracks the gaps between plays. One list of keys serves
 * both the loader and the parser, and an event's number indexes the keys, the cues, the pulses and
 * the gap records alike.
 */
#include "frame/sound_events.h"

#include "engine/assets.h"
#include "engine/haptics.h"
#include "engine/json_reader.h"

namespace {
// The order must match SoundEvent, since a key's position is cast straight to the enum.
constexpr const char* kKeys[kSoundEventCount] = {"pickup", "recruit",    "merge",       "hit",
                                                 "kill",   "memberLost", "zoneWarning", "win",
                                                 "lose",   "button",     "zoneComing"};
}

// The fired_ flag is needed because last_ starts at 0: at time 0.1 a gap of 0.25 would otherwise
// refuse an event that never went off.
bool EventGaps::IsDue(SoundEvent e, double now, float minInterval) const {
    const auto i = static_cast<size_t>(e);
    if (i >= kSoundEventCount) return false;
    // A hair of slack: a gap of exactly minInterval counts as kept despite rounding.
    return !fired_[i] || now - last_[i] >= static_cast<double>(minInterval) - 1e-6;
}

void EventGaps::Mark(SoundEvent e, double now) {
    const auto i = static_cast<size_t>(e);
    if (i >= kSoundEventCount) return;
    fired_[i] = true;
    last_[i] = now;
}

std::optional<SoundEvent> ParseSoundEvent(std::string_view key) {
    for (size_t i = 0; i < kSoundEventCount; ++i)
        if (key == kKeys[i]) return static_cast<SoundEvent>(i);
    return std::nullopt;
}

std::shared_ptr<const SoundTable> LoadSoundTable(const engine::Assets& assets) {
    engine::JsonReader root = assets.LoadJson(kAudioFile);
    if (!root.IsObject()) root.Fail("expected an object");
    auto table = std::make_shared<SoundTable>();
    engine::JsonReader events = root.Object("events");
    for (size_t i = 0; i < kSoundEventCount; ++i) {
        engine::JsonReader e = events.Object(kKeys[i]);
        SoundCue& cue = table->cues[i];
        cue.clip = e.String("clip");
        cue.volume = e.Float("volume", 0, 1);
        cue.minInterval = e.FloatOr("minInterval", 0, 0, 60);
        e.Finish();
    }
    events.Finish();
    engine::JsonReader haptics = root.Object("haptics");
    // Walks the keys present rather than all events, so an event left out keeps its default of 0
    // milliseconds, which PlayEvent drops.
    for (const std::string& key : haptics.Keys()) {
        const std::optional<SoundEvent> e = ParseSoundEvent(key);
        // The dereference of e below relies on this call not returning.
        if (!e) haptics.FailField(key, "unknown event");
        engine::JsonReader pulse = haptics.Object(key);
        HapticCue& cue = table->pulses[static_cast<size_t>(*e)];
        cue.milliseconds = pulse.Int("milliseconds", 1, engine::kMaxVibrationMs);
        cue.minInterval = pulse.FloatOr("minInterval", 0, 0, 60);
        pulse.Finish();
    }
    root.Finish();
    return table;
}
