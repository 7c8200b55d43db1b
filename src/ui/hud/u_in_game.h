// The HUD root: the before-gameplay panel until gameplay starts, then the gameplay panel; the whole
// HUD hides when the results come (the level-end-UI event), whatever the result.
#pragma once

#include "engine/behaviour.h"
#include "engine/game_object.h"

class UInGame : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> startObj;     // the before-gameplay panel
    engine::Ref<engine::GameObject> gameplayObj;  // the gameplay panel

    void SetGameplayActive(bool isActivateGameplay);

protected:
    void Awake() override;
};
