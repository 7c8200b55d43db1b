#include "arena/stage_progress_manager.h"

#include "arena/level.h"

void StageProgressManager::SetLevel(::Level* level) { level_ = level; }
