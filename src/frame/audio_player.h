// One-shot sounds through the audio source on this object. Authored controls and animations call
// it; game code does not.
#pragma once

#include <vector>

#include "engine/audio_source.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"

class AudioPlayer : public engine::Behaviour {
public:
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
};
