// One-shot sounds through the audio source on this object. Authored controls and animations call
// the clip forms; game code raises sound events, which the authored table turns into clips.
// Nothing plays while the settings store's "IsSoundOn" reads 0 (read at every play, so the
// settings toggle takes effect at once).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "frame/sound_events.h"

class AudioPlayer : public engine::Behaviour {
public:
    static constexpr const char* kSoundOnKey = "IsSoundOn";

    std::shared_ptr<const SoundTable> sounds;  // authored; null: events are silent

    // The event's clip at its volume, unless muted, unmapped or played less than its gap ago.
    void PlayEvent(SoundEvent e);
    static bool IsSoundOn();

    void Play(const engine::AudioClip& clip);
    void Play(const engine::AudioClip& clip, float volume);
    // One clip chosen uniformly; an empty list plays nothing.
    void PlayRandom(const std::vector<engine::AudioClip>& clips);
    void PlayRandom(const std::vector<engine::AudioClip>& clips, float volume);

    engine::AudioSource* AudioSource() const { return audioSource_.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<engine::AudioSource> audioSource_;
    EventGaps gaps_;
};
