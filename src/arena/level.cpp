#include "arena/level.h"

#include "arena/stage_progress_manager.h"
#include "frame/game_manager.h"

void Level::SetArenaSize(engine::Vector2 size) {
    arenaSize_ = size;
    leftRightBorderLimits_ = {-size.x * 0.5f, size.x * 0.5f};
    forwardBackwardBorderLimits_ = {-size.y * 0.5f, size.y * 0.5f};
}

void Level::Awake() {
    if (::StageProgressManager* registry = GameManager::StageProgressManager()) registry->SetLevel(this);
}
