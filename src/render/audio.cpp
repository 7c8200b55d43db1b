/*
 * Plays each sound clip as a short synthesized beep, its pitch and length derived from the clip's
 * name. Open starts an SDL device and registers Play with engine::AudioSource; Play fills a voice
 * slot, and SDL's audio thread runs Mix to sum the voices. Both sides share the voices, so Play
 * changes them only under the device lock.
 */
#include "render/audio.h"

#include <SDL2/SDL.h>

#include <array>
#include <cmath>

#include "engine/audio_source.h"
#include "engine/log.h"

namespace render {

struct AudioPlayer::State {
    struct Voice {
        float freq = 0, phase = 0, volume = 0;
        int remaining = 0, length = 0;
    };
    std::array<Voice, 16> voices;  // the oldest voice gives way to a new one
    int rate = 44100;
};

namespace {
void Mix(void* user, Uint8* stream, int len) {
    auto* s = static_cast<AudioPlayer::State*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = len / static_cast<int>(sizeof(float));
    for (int i = 0; i < frames; ++i) {
        float sum = 0;
        for (auto& v : s->voices) {
            if (v.remaining <= 0) continue;
            // Falls from 1 to nearly 0 over the voice's life and is squared below, so halfway
            // through it plays at a quarter of its volume. Remaining above 0 implies a non-zero
            // length.
            const float env = static_cast<float>(v.remaining) / static_cast<float>(v.length);
            sum += std::sin(v.phase) * v.volume * env * env;
            v.phase += 6.2831853f * v.freq / static_cast<float>(s->rate);
            if (v.phase > 6.2831853f) v.phase -= 6.2831853f;
            v.freq *= 1.00002f;  // a slight upward chirp
            --v.remaining;
        }
        // Four voices at full volume can reach 4 * 0.25 = 1; more are clipped here.
        out[i] = std::fmax(-1.0f, std::fmin(1.0f, sum));
    }
}
}  // namespace

AudioPlayer::AudioPlayer() : state_(std::make_unique<State>()) {}

AudioPlayer::~AudioPlayer() {
    // The player callback holds this object, so it goes first; closing the device then ends Mix
    // before state_ is freed.
    if (device_) {
        engine::AudioSource::SetPlayer(nullptr);
        SDL_CloseAudioDevice(device_);
    }
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioPlayer::Open() {
    // Without a display there is nobody to hear it, and ALSA would only complain on stderr.
    const char* video = SDL_getenv("SDL_VIDEODRIVER");
    if (video && SDL_strcmp(video, "offscreen") == 0 && !SDL_getenv("SDL_AUDIODRIVER"))
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info(std::string("No audio (") + SDL_GetError() + "): the game is silent");
        return false;
    }
    // Set before the device opens, so the destructor also releases the subsystem when opening
    // fails.
    ownsAudio_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = Mix;
    want.userdata = state_.get();
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        engine::Log::Info(std::string("No audio device (") + SDL_GetError() + "): the game is silent");
        return false;
    }
    // The device starts paused, so Mix cannot run before the rate is stored.
    state_->rate = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    engine::AudioSource::SetPlayer([this](const engine::AudioClip& clip, float volume) { Play(clip.name, volume); });
    return true;
}

void AudioPlayer::Play(const std::string& clip, float volume) {
    if (!device_) return;
    // An FNV-1a hash gives a name the same beep each time: 330 to 935 Hz in steps of 55, lasting
    // 60 to 149 ms.
    uint32_t h = 2166136261u;
    for (char c : clip) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    const float freq = 330.0f + static_cast<float>(h % 12) * 55.0f;
    const int length = state_->rate * (60 + static_cast<int>((h >> 8) % 90)) / 1000;
    SDL_LockAudioDevice(device_);
    // Takes the voice with the fewest samples left; finished ones hold 0, so they are reused
    // before a sounding one is cut.
    State::Voice* slot = &state_->voices[0];
    for (auto& v : state_->voices)
        if (v.remaining < slot->remaining) slot = &v;
    *slot = {freq, 0, 0.25f * std::fmax(0.0f, std::fmin(volume, 1.0f)), length, length};
    SDL_UnlockAudioDevice(device_);
}

}  // namespace render
