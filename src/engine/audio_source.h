// Audio source stand-in: one-shot playback. Headless it is silent and only counts; the window
// plays what it is asked through SDL.
#pragma once

#include <functional>
#include <string>

#include "engine/behaviour.h"

namespace engine {

struct AudioClip {
    std::string name;
};

class AudioSource final : public Behaviour {
public:
    float volume = 1;
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    int PlayCount() const { return plays_; }
    const std::string& LastClip() const { return last_; }

    // The window installs a player; none headless.
    static void SetPlayer(std::function<void(const AudioClip&, float volume)> player);

private:
    int plays_ = 0;
    std::string last_;
};

}  // namespace engine
