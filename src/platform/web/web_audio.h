// Sound for engine::AudioSource through Web Audio: each clip name maps to the same short blip as the
// desktop's (pitch and length picked from the name), rendered here and handed to the page. Browsers
// only start audio after a user gesture, so nothing plays until the first touch, click or key.
#pragma once

#include <string>
#include <vector>

namespace web {

class WebAudio {
public:
    WebAudio() = default;
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // Installs itself as the AudioSource player.
    void Install();
    // Called from input handlers: creates or resumes the page's audio context (a user gesture).
    void Unlock();
    // The page went to / came back from the background: the context is suspended meanwhile, so
    // nothing sounds from a hidden tab and the phone's audio hardware can sleep.
    void SetPaused(bool paused);
    void Play(const std::string& clip, float volume);

private:
    bool installed_ = false;
    bool unlocked_ = false;
    bool paused_ = false;
    std::vector<float> samples_;
};

}  // namespace web
