#include "render/model_animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/animator.h"

namespace render {
namespace {

using engine::Animator;

// Ground speed (units a second, at scale 1) at which the run clip's feet keep pace with the floor.
constexpr float kRunSpeedAtScaleOne = 2.3f;

struct Pick {
    const char* clip;
    float seconds;
};

// The clip of one state `sinceStart` seconds after it began.
Pick PickClip(const engine::Model& m, uint32_t state, float sinceStart, float phase, float runSeconds) {
    const char* clip = ClipForState(state);
    const engine::ModelClip* c = m.Clip(clip);
    if (c && std::strcmp(clip, "merge") == 0 && sinceStart > c->seconds) {
        clip = "idle";  // the pop is over
        c = m.Clip(clip);
    }
    if (!c) return {clip, 0};
    if (std::strcmp(clip, "run") == 0) return {clip, runSeconds};
    if (ClipPlaysOnce(clip)) return {clip, sinceStart};
    return {clip, sinceStart + phase * c->seconds};
}

}  // namespace

const char* ClipForState(uint32_t stateHash) {
    switch (stateHash) {
        case Animator::StateHash("Run"):
            return "run";
        case Animator::StateHash("Attack"):
            return "fight";
        case Animator::StateHash("Cheer"):
            return "cheer";
        case Animator::StateHash("Fall"):
            return "fall";
        case Animator::StateHash("Merge"):
            return "merge";
        default:
            return "idle";  // Idle, Stop and anything else
    }
}

bool ClipPlaysOnce(const char* clip) {
    return std::strcmp(clip, "fall") == 0 || std::strcmp(clip, "merge") == 0;
}

int FrameAt(const engine::ModelClip* clip, float seconds, bool loop) {
    if (!clip || clip->frameCount <= 0) return 0;
    const int last = clip->frameCount - 1;
    if (last == 0) return clip->firstFrame;
    if (!(seconds > 0)) seconds = 0;  // NaN too
    int f = static_cast<int>(std::min(seconds * engine::Model::kFramesPerSecond, 1e7f));
    // A looping clip's last frame is its first again: wrap over `last` frames.
    f = loop ? f % last : std::min(f, last);
    return clip->firstFrame + f;
}

ClipFrames MemberFrames(const engine::Model& model, const engine::Animator* animator, double now, float phase,
                        float runSeconds) {
    ClipFrames out;
    auto frame = [&](const Pick& p) {
        return FrameAt(model.Clip(p.clip), p.seconds, !ClipPlaysOnce(p.clip));
    };
    if (!animator) {
        const Pick p =
            PickClip(model, Animator::StateHash("Idle"), static_cast<float>(now), phase, runSeconds);
        out.current = out.previous = frame(p);
        out.clip = p.clip;
        return out;
    }
    const Pick cur = PickClip(model, animator->CurrentStateHash(),
                              static_cast<float>(now - animator->StateStartTime()), phase, runSeconds);
    out.current = frame(cur);
    out.clip = cur.clip;
    out.weight = std::clamp(animator->BlendWeight(now), 0.0f, 1.0f);
    if (out.weight >= 1) {
        out.previous = out.current;
        return out;
    }
    // The state faded from keeps moving while it fades out.
    const Pick prev = PickClip(model, animator->FadeFromStateHash(),
                               static_cast<float>(now - animator->FadeFromStartTime()), phase, runSeconds);
    out.previous = frame(prev);
    return out;
}

float RunRate(float groundSpeed, float scale) {
    if (!(groundSpeed > 0) || !(scale > 0)) return 1;
    return std::clamp(groundSpeed / (kRunSpeedAtScaleOne * scale), 0.5f, 3.5f);
}

}  // namespace render
