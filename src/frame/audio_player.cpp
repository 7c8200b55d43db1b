/*
 * Plays one-shot clips through the audio source that Awake finds on the same object; PlayEvent
 * first maps an event to its clip in the shared table.
 */
#include "frame/audio_player.h"

#include "engine/random.h"
#include "engine/settings_store.h"
#include "engine/storage.h"
#include "engine/world.h"

void AudioPlayer::Awake() {
    audioSource_ = GetGameObject().GetComponent<engine::AudioSource>();
}

void AudioPlayer::Play(const engine::AudioClip& clip) {
    Play(clip, 1.0f);
}

void AudioPlayer::Play(const engine::AudioClip& clip, float volume) {
    // Without a source the call is silent.
    if (auto* source = audioSource_.Get()) source->PlayOneShot(clip, volume);
}

void AudioPlayer::PlayRandom(const std::vector<engine::AudioClip>& clips) {
    PlayRandom(clips, 1.0f);
}

void AudioPlayer::PlayRandom(const std::vector<engine::AudioClip>& clips, float volume) {
    if (clips.empty()) return;
    const int index = engine::EffectsRng().Range(0, static_cast<int>(clips.size()));
    Play(clips[static_cast<size_t>(index)], volume);
}

bool AudioPlayer::IsSoundOn() {
    // A missing key counts as on.
    return engine::Storage::Settings().GetInt(kSoundOnKey).value_or(1) != 0;
}

void AudioPlayer::PlayEvent(SoundEvent e) {
    const auto i = static_cast<size_t>(e);
    if (!sounds || i >= kSoundEventCount) return;
    const SoundCue& cue = sounds->cues[i];
    if (cue.clip.empty() || cue.volume <= 0) return;
    // Unscaled time keeps the gaps at real length when the game is slowed or stopped.
    const double now = GetWorld().Time().unscaledTime;
    if (!gaps_.IsDue(e, now, cue.minInterval) || !IsSoundOn()) return;
    // Marked only once the sound is really due and unmuted, so a muted event does not start a gap.
    gaps_.Mark(e, now);
    Play(engine::AudioClip{cue.clip}, cue.volume);
}
