/*
 * Counts each one-shot and remembers its clip's name, then passes it to the one player shared by
 * every source, if one is installed.
 */
#include "engine/audio_source.h"

namespace engine {

namespace {
std::function<void(const AudioClip&, float)>& Player() {
    static std::function<void(const AudioClip&, float)> p;
    return p;
}
}  // namespace

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    ++plays_;
    last_ = clip.name;
    if (Player()) Player()(clip, volume * volumeScale);
}

void AudioSource::SetPlayer(std::function<void(const AudioClip&, float)> player) { Player() = std::move(player); }

}  // namespace engine
