#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio_source.h"
#include "render/sound_synth.h"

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
EM_JS(void, throng_audio_set_paused, (int paused), {
    const ctx = Module.throngAudio;
    if (!ctx || ctx.state === 'closed') return;
    // Both return promises; a refusal (no gesture yet) leaves the context as it was.
    (paused ? ctx.suspend() : ctx.resume()).catch(() => {});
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
    if (paused_) return;
    if (unlocked_) {
        // A start the browser refused (no gesture it accepted yet) is tried again at the next touch.
        throng_audio_set_paused(0);
        return;
    }
    sampleRate = throng_audio_unlock();
    unlocked_ = sampleRate > 0;
}

void WebAudio::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (unlocked_) throng_audio_set_paused(paused ? 1 : 0);
}

void WebAudio::Play(const std::string& clip, float volume) {
    if (!unlocked_) return;
    // The same sounds as the desktop's mixer plays, rendered whole and handed to Web Audio.
    samples_ = render::RenderSound(clip, volume, sampleRate);
    if (samples_.empty()) return;
    throng_audio_play(samples_.data(), static_cast<int>(samples_.size()), sampleRate);
}

}  // namespace web
