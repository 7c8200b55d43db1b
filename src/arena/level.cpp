/*
 * Holds the arena's bounds and the outcome of the level. SetArenaSize overwrites the border
 * limits, so custom limits have to be set after it. Awake registers the level and listens for the
 * end event, which fills both result flags.
 */
#include "arena/level.h"

#include <algorithm>

#include "arena/stage_progress_manager.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

void Level::SetArenaSize(engine::Vector2 size) {
    arenaSize_ = size;
    leftRightBorderLimits_ = {-size.x * 0.5f, size.x * 0.5f};
    forwardBackwardBorderLimits_ = {-size.y * 0.5f, size.y * 0.5f};
}

void Level::SetBorderLimits(engine::Vector2 leftRight, engine::Vector2 forwardBackward) {
    leftRightBorderLimits_ = leftRight;
    forwardBackwardBorderLimits_ = forwardBackward;
}

float Level::InscribedRadius() const {
    // Limits of (-10, 10) and (-6, 8) give 6. An origin outside the rectangle makes one term
    // negative, which is raised to 0.
    float r = std::min({-leftRightBorderLimits_.x, leftRightBorderLimits_.y, -forwardBackwardBorderLimits_.x,
                        forwardBackwardBorderLimits_.y});
    return std::max(r, 0.0f);
}

void Level::Awake() {
    if (::StageProgressManager* registry = GameManager::StageProgressManager()) registry->SetLevel(this);
    if (StageManager* sm = GameManager::StageManager()) {
        sm->OnLevelEndEvent.AddListener(*this, [this](bool isVictory) {
            isLevelEnded_ = true;
            isVictory_ = isVictory;
        });
    }
}
