#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio_source.h"

// clang-format off
// Returns the context's sample rate, 0 when the page has no Web Audio.
EM_JS(int, throng_audio_unlock, (), {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    try {
        if (!Module.throngAudio) Module.throngAudio = new Ctx();
        if (Module.throngAudio.state === 'suspended') Module.throngAudio.resume();
        return Module.throngAudio.sampleRate | 0;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, throng_audio_play, (const float* samples, int count, int rate), {
    const ctx = Module.throngAudio;
    if (!ctx || ctx.state !== 'running') return;
    const buffer = ctx.createBuffer(1, count, rate);
    buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    source.start();
});
// clang-format on

namespace web {
namespace {
int sampleRate = 0;
}

WebAudio::~WebAudio() {
    if (installed_) engine::AudioSource::SetPlayer(nullptr);
}

void WebAudio::Install() {
    installed_ = true;
    engine::AudioSource::SetPlayer(
        [this](const engine::AudioClip& clip, float volume) { Play(clip.name, volume); });
}

void WebAudio::Unlock() {
    if (unlocked_) return;
    sampleRate = throng_audio_unlock();
    unlocked_ = sampleRate > 0;
}

void WebAudio::Play(const std::string& clip, float volume) {
    if (!unlocked_) return;
    // The desktop's blip: pitch and length from the name's hash, a squared decay and a slight chirp.
    uint32_t h = 2166136261u;
    for (char c : clip) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    float freq = 330.0f + static_cast<float>(h % 12) * 55.0f;
    const int length = sampleRate * (60 + static_cast<int>((h >> 8) % 90)) / 1000;
    if (length <= 0) return;
    const float gain = 0.25f * std::max(0.0f, std::min(volume, 1.0f));
    samples_.resize(static_cast<size_t>(length));
    float phase = 0;
    for (int i = 0; i < length; ++i) {
        const float env = static_cast<float>(length - i) / static_cast<float>(length);
        samples_[static_cast<size_t>(i)] = std::sin(phase) * gain * env * env;
        phase += 6.2831853f * freq / static_cast<float>(sampleRate);
        if (phase > 6.2831853f) phase -= 6.2831853f;
        freq *= 1.00002f;
    }
    throng_audio_play(samples_.data(), length, sampleRate);
}

}  // namespace web
