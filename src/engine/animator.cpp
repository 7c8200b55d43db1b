#include "engine/animator.h"

#include "engine/world.h"

namespace engine {

void Animator::CrossFade(const std::string& state, float duration) {
    previous_ = state_;
    state_ = state;
    fade_ = duration;
    stateStart_ = GetWorld().Time().time;
    ++crossFades_;
}

}  // namespace engine
