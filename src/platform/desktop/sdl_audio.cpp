/*
 * Plays clips as short synthesized notes on a fixed pool of voices. Open starts the device and
 * routes AudioSource to Play, which turns a clip into notes and writes them into voices; Mix,
 * called by SDL on its audio thread, adds those voices up into samples. The voices are shared
 * between the two threads, so Play changes them only under the device lock, which SDL also holds
 * while Mix runs.
 */
#include "platform/desktop/sdl_audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio_source.h"
#include "engine/log.h"
#include "render/sound_synth.h"

using render::Note;
using render::SoundNotes;
using render::Wave;
using render::WaveSample;

namespace desktop {

// Times in a voice are counted in samples, phase is in radians, and sweep is the factor applied to
// freq after a sample. A voice with remaining at 0 is free.
struct AudioDevice::State {
    struct Voice {
        float freq = 0, sweep = 1, phase = 0, volume = 0;
        int delay = 0, remaining = 0, length = 0, attack = 1;
        Wave wave = Wave::Sine;
    };
    std::array<Voice, 24> voices;  // the voice nearest its end gives way to a new one
    int rate = 44100;
    unsigned noise = 0x9E3779B9u;
};

namespace {
float Sample(AudioDevice::State& s, AudioDevice::State::Voice& v) {
    return WaveSample(v.wave, v.phase, s.noise);
}

void Mix(void* user, Uint8* stream, int len) {
    auto* s = static_cast<AudioDevice::State*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    // The stream is mono float, so len bytes hold len / 4 samples: 2048 bytes are 512.
    const int frames = len / static_cast<int>(sizeof(float));
    for (int i = 0; i < frames; ++i) {
        float sum = 0;
        for (auto& v : s->voices) {
            if (v.remaining <= 0) continue;
            // Waiting does not use up remaining, so a delayed note still sounds for its full
            // length.
            if (v.delay > 0) {
                --v.delay;
                continue;
            }
            const int played = v.length - v.remaining;
            const float rise =
                played < v.attack ? static_cast<float>(played) / static_cast<float>(v.attack) : 1.0f;
            // The fade is squared below: halfway through a note the level is 0.5 * 0.5 = 0.25 of
            // its volume.
            const float env = static_cast<float>(v.remaining) / static_cast<float>(v.length);
            sum += Sample(*s, v) * v.volume * rise * env * env;
            v.phase += 6.2831853f * v.freq / static_cast<float>(s->rate);
            if (v.phase > 6.2831853f) v.phase -= 6.2831853f;
            v.freq *= v.sweep;
            --v.remaining;
        }
        // Several loud voices can add up past full scale, so the sum is clamped to the float
        // format's range.
        out[i] = std::fmax(-1.0f, std::fmin(1.0f, sum));
    }
}
}  // namespace

AudioDevice::AudioDevice() : state_(std::make_unique<State>()) {}

AudioDevice::~AudioDevice() {
    if (device_) {
        // The player lambda holds this object, so it is removed first. Closing the device then
        // ends the callbacks before state_ is freed.
        engine::AudioSource::SetPlayer(nullptr);
        SDL_CloseAudioDevice(device_);
    }
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::Open() {
    // Without a display there is nobody to hear it, and ALSA would only complain on stderr.
    const char* video = SDL_getenv("SDL_VIDEODRIVER");
    if (video && SDL_strcmp(video, "offscreen") == 0 && !SDL_getenv("SDL_AUDIODRIVER"))
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Info(std::string("No audio (") + SDL_GetError() + "): the game is silent");
        return false;
    }
    ownsAudio_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = Mix;
    want.userdata = state_.get();
    // With no allowed changes (the 0 at the end) SDL converts to the requested format itself, so
    // Mix can count on mono float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        engine::Log::Info(std::string("No audio device (") + SDL_GetError() + "): the game is silent");
        return false;
    }
    // Set while the device is still paused, as SDL opens it, so Mix does not run with a rate that
    // changes under it.
    state_->rate = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    engine::AudioSource::SetPlayer(
        [this](const engine::AudioClip& clip, float volume) { Play(clip.name, volume); });
    return true;
}

void AudioDevice::Play(const std::string& clip, float volume) {
    if (!device_) return;
    const float loudness = 0.25f * std::fmax(0.0f, std::fmin(volume, 1.0f));
    const std::vector<Note> notes = SoundNotes(clip);
    const int rate = state_->rate;
    SDL_LockAudioDevice(device_);
    for (const Note& n : notes) {
        State::Voice* slot = &state_->voices[0];
        // Free voices have the smallest remaining and are taken first. A slot just filled has at
        // least 1 left, so the clip's next note prefers another free one.
        for (auto& v : state_->voices)
            if (v.remaining < slot->remaining) slot = &v;
        // At least one sample, because the length is a divisor here and in Mix. 80 ms at 44100 Hz
        // gives 3528 samples.
        const int length = std::max(1, rate * n.lengthMs / 1000);
        State::Voice v;
        v.freq = n.fromHz;
        // The length-th root of the pitch ratio, so the steps multiply up to toHz at the end: 400
        // to 800 Hz over 4410 samples uses 2^(1/4410) per sample. A start of 0 Hz would divide by
        // zero and keeps a factor of 1.
        v.sweep = n.fromHz > 0 ? std::pow(n.toHz / n.fromHz, 1.0f / static_cast<float>(length)) : 1.0f;
        v.volume = loudness * n.gain;
        v.delay = rate * n.startMs / 1000;
        v.remaining = v.length = length;
        v.attack = std::max(1, rate * 4 / 1000);  // 4 ms: no click at the start
        v.wave = n.wave;
        *slot = v;
    }
    SDL_UnlockAudioDevice(device_);
}

}  // namespace desktop
