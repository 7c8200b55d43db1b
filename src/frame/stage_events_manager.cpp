/*
 * Turns each frame's pointer state into tap events; the press is tested first, so it wins over
 * hold and release.
 */
#include "frame/stage_events_manager.h"

#include "engine/input.h"
#include "engine/world.h"

void StageEventsManager::Update() {
    const engine::Input& input = GetWorld().GetInput();
    if (input.PointerWentDown())
        OnTapDownEvent.Invoke();
    else if (input.PointerHeld())
        OnTapHoldEvent.Invoke();
    else if (input.PointerWentUp())
        OnTapUpEvent.Invoke();
}
