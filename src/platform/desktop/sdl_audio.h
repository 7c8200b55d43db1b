// The desktop's sound device for engine::AudioSource, through SDL audio: the game's clips ("pickup", "kill",
// "win", ...) are synthesized from a few short notes each; any other clip name is a blip whose pitch and
// length come from the name. No audio device: silent, one info line.
#pragma once

#include <memory>
#include <string>

namespace desktop {

class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();  // removes itself as the AudioSource player
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default device and installs itself as the AudioSource player; false when silent.
    bool Open();
    void Play(const std::string& clip, float volume);

    struct State;

private:
    std::unique_ptr<State> state_;
    unsigned device_ = 0;
    bool ownsAudio_ = false;
};

}  // namespace desktop
