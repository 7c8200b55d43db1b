#include "ui/hud/u_infinity_tutorial.h"

#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_events_manager.h"

void UInfinityTutorial::Start() {
    if (StageEventsManager* events = GameManager::StageEventsManager())
        events->OnTapDownEvent.AddListener(*this,
                                           [this] { GetGameObject().GetWorld().Destroy(GetGameObject()); });
}
