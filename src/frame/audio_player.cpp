#include "frame/audio_player.h"

#include "engine/random.h"

void AudioPlayer::Awake() {
    audioSource_ = GetGameObject().GetComponent<engine::AudioSource>();
}

void AudioPlayer::Play(const engine::AudioClip& clip) {
    Play(clip, 1.0f);
}

void AudioPlayer::Play(const engine::AudioClip& clip, float volume) {
    if (auto* source = audioSource_.Get()) source->PlayOneShot(clip, volume);
}

void AudioPlayer::PlayRandom(const std::vector<engine::AudioClip>& clips) {
    PlayRandom(clips, 1.0f);
}

void AudioPlayer::PlayRandom(const std::vector<engine::AudioClip>& clips, float volume) {
    if (clips.empty()) return;
    const int index = engine::Rng().Range(0, static_cast<int>(clips.size()));
    Play(clips[static_cast<size_t>(index)], volume);
}
