// Which baked frames of a model a member shows: the clip its animator state plays, where in the
// clip it is, and the clip it cross-fades from. No GL here: the model pass draws what this picks.
#pragma once

#include <cstdint>

#include "engine/model.h"

namespace engine {
class Animator;
}

namespace render {

// The clip of an animator state ("Run" -> "run", "Attack" -> "fight", "Stop" -> "idle"); an
// unknown state idles.
const char* ClipForState(uint32_t stateHash);
// Clips that play once and hold their last frame (fall, merge); the others loop.
bool ClipPlaysOnce(const char* clip);

// Rows of the model's baked frames, and how much of `current` is drawn (1 once a fade is over).
struct ClipFrames {
    int current = 0, previous = 0;
    float weight = 1;
    const char* clip = "idle";  // what `current` plays
};

// The frame `seconds` into `clip` (null: the bind pose, frame 0).
int FrameAt(const engine::ModelClip* clip, float seconds, bool loop);

// What a member shows at world time `now`. `phase` (0..1) puts members out of step in looping
// clips; the run cycle plays at `runSeconds`, which the caller advances with ground speed. A merge
// pop over goes on as idle. Without an animator it idles.
ClipFrames MemberFrames(const engine::Model& model, const engine::Animator* animator, double now, float phase,
                        float runSeconds);

// How fast the run cycle plays at this ground speed for a member of this scale: 1 at the speed
// its feet move, clamped so a crawl or a dash still looks like running.
float RunRate(float groundSpeed, float scale);

}  // namespace render
