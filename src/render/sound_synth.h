// The game's sounds as recipes of short tones, shared by the desktop mixer and the browser, so both
// play the same sounds. A clip without a recipe is a blip whose pitch and length come from its name.
#pragma once

#include <string>
#include <vector>

namespace render {

enum class Wave { Sine, Triangle, Soft, Noise };

// One tone of a sound: when it starts, its pitch glide, its length and loudness.
struct Note {
    int startMs;
    float fromHz, toHz;
    int lengthMs;
    Wave wave;
    float gain;
};

// The tones of a clip (a recipe, or the name's blip).
std::vector<Note> SoundNotes(const std::string& clip);

// One sample of a wave at a phase (radians); `noise` is the caller's noise state.
float WaveSample(Wave wave, float phase, unsigned& noise);

// The whole clip rendered at `rate` samples per second, mono, with the volume the desktop mixer
// gives it (0..1 scaled to a quarter of full scale), a 4 ms rise and a squared decay per tone.
std::vector<float> RenderSound(const std::string& clip, float volume, int rate);

}  // namespace render
