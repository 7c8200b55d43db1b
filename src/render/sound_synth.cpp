/*
 * Turns a clip's name into mono float samples by synthesis alone. SoundNotes finds or derives the
 * list of tones, and RenderSound sizes one buffer for all of them, then adds each tone into it
 * with WaveSample giving the raw wave. Phase, gliding pitch and noise state live in RenderSound's
 * locals, so one call leaves nothing behind for the next.
 */
#include "render/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace render {

std::vector<Note> SoundNotes(const std::string& clip) {
    // Short, soft-edged and pitched apart so each event is told by ear; the frequent ones (pickup,
    // hit) are the quietest and shortest.
    static const std::map<std::string, std::vector<Note>> recipes = {
        {"pickup", {{0, 990, 1320, 45, Wave::Sine, 0.8f}}},
        {"recruit", {{0, 660, 700, 70, Wave::Triangle, 0.8f}, {60, 990, 1040, 90, Wave::Triangle, 0.8f}}},
        {"merge", {{0, 320, 640, 110, Wave::Sine, 1.0f}, {0, 480, 960, 110, Wave::Sine, 0.35f}}},
        {"hit", {{0, 190, 110, 70, Wave::Sine, 1.0f}, {0, 0, 0, 25, Wave::Noise, 0.25f}}},
        {"kill",
         {{0, 523, 523, 90, Wave::Triangle, 0.9f},
          {70, 659, 659, 90, Wave::Triangle, 0.9f},
          {140, 784, 800, 180, Wave::Triangle, 0.9f}}},
        {"memberLost", {{0, 420, 280, 110, Wave::Triangle, 0.8f}}},
        {"zoneWarning", {{0, 620, 600, 120, Wave::Soft, 0.5f}, {180, 620, 600, 120, Wave::Soft, 0.5f}}},
        {"win",
         {{0, 523, 523, 120, Wave::Triangle, 0.9f},
          {120, 659, 659, 120, Wave::Triangle, 0.9f},
          {240, 784, 784, 120, Wave::Triangle, 0.9f},
          {360, 1047, 1047, 380, Wave::Triangle, 1.0f},
          {360, 523, 523, 380, Wave::Sine, 0.5f}}},
        {"lose",
         {{0, 392, 392, 180, Wave::Triangle, 0.9f},
          {180, 311, 311, 180, Wave::Triangle, 0.9f},
          {360, 262, 220, 420, Wave::Triangle, 1.0f}}},
        {"button", {{0, 1400, 1200, 28, Wave::Sine, 0.7f}}},
        // A high-low-high chime, brighter than leaving the zone: something is about to happen.
        {"zoneComing",
         {{0, 880, 880, 110, Wave::Triangle, 0.7f},
          {130, 660, 660, 110, Wave::Triangle, 0.7f},
          {260, 880, 900, 170, Wave::Triangle, 0.7f}}},
    };
    auto it = recipes.find(clip);
    if (it != recipes.end()) return it->second;
    // The wrapping 32-bit hash gives a name the same blip on every run. A remainder of 3 out of
    // 12, for example, gives 330 + 3 * 55 = 495 Hz gliding up to 544.5 Hz; the bits above the
    // lowest eight pick a length of 60 to 149 ms.
    uint32_t h = 2166136261u;
    // The cast keeps the hash independent of whether the platform's char is signed.
    for (char c : clip) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    const float freq = 330.0f + static_cast<float>(h % 12) * 55.0f;
    return {{0, freq, freq * 1.1f, 60 + static_cast<int>((h >> 8) % 90), Wave::Sine, 1.0f}};
}

float WaveSample(Wave wave, float phase, unsigned& noise) {
    switch (wave) {
        case Wave::Triangle:
            // Starts at 1, falls to -1 at half a turn and climbs back, which holds only for phases
            // within 0..2 pi.
            return 2.0f * std::fabs(phase / 3.14159265f - 1.0f) - 1.0f;
        case Wave::Soft:
            return std::tanh(3.0f * std::sin(phase)) * 0.8f;
        case Wave::Noise:
            // The shifts and xors never leave zero once the state is zero, so the caller must seed
            // it with something else.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise & 0xFFFF) / 32768.0f - 1.0f;
        case Wave::Sine:
        default:
            return std::sin(phase);
    }
}

std::vector<float> RenderSound(const std::string& clip, float volume, int rate) {
    std::vector<float> out;
    if (rate <= 0) return out;
    const float loudness = 0.25f * std::fmax(0.0f, std::fmin(volume, 1.0f));
    const std::vector<Note> notes = SoundNotes(clip);
    // The buffer ends with the tone that ends last, whatever the order of the list. Start and
    // length must be computed here exactly as in the mixing loop, or its writes would run past the
    // end.
    int total = 0;
    for (const Note& n : notes)
        total = std::max(total, rate * n.startMs / 1000 + std::max(1, rate * n.lengthMs / 1000));
    out.assign(static_cast<size_t>(total), 0.0f);
    unsigned noise = 0x9E3779B9u;
    const int attack = std::max(1, rate * 4 / 1000);  // 4 ms: no click at the start
    for (const Note& n : notes) {
        const int start = rate * n.startMs / 1000;
        const int length = std::max(1, rate * n.lengthMs / 1000);
        // The per-sample factor that, multiplied in `length` times, takes the pitch from fromHz to
        // toHz. Noise tones have fromHz 0 and skip the division.
        const float sweep = n.fromHz > 0 ? std::pow(n.toHz / n.fromHz, 1.0f / static_cast<float>(length)) : 1.0f;
        float freq = n.fromHz, phase = 0;
        for (int i = 0; i < length; ++i) {
            const float rise = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f;
            const float env = static_cast<float>(length - i) / static_cast<float>(length);
            out[static_cast<size_t>(start + i)] += WaveSample(n.wave, phase, noise) * loudness * n.gain * rise * env * env;
            phase += 6.2831853f * freq / static_cast<float>(rate);
            if (phase > 6.2831853f) phase -= 6.2831853f;
            freq *= sweep;
        }
    }
    for (float& s : out) s = std::fmax(-1.0f, std::fmin(1.0f, s));
    return out;
}

}  // namespace render
