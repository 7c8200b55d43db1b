#include "frame/sound_events.h"

#include "engine/assets.h"
#include "engine/json_reader.h"

namespace {
constexpr const char* kKeys[kSoundEventCount] = {"pickup",     "recruit",     "merge", "hit",  "kill",
                                                 "memberLost", "zoneWarning", "win",   "lose", "button"};
}

const char* SoundEventKey(SoundEvent e) {
    const auto i = static_cast<size_t>(e);
    return i < kSoundEventCount ? kKeys[i] : "";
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
    root.Finish();
    return table;
}
