// The panel shown when the results come: the outcome and a continue button that starts the next
// stage. It stands in for the full results flow (rating, rewards, leaderboard), which is not in
// the game yet.
#pragma once

#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace engine {
class Label;
}

class ULevelEndPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;  // hidden until the results
    engine::Ref<engine::Label> title;       // "VICTORY!" or "DEFEAT"

    void OnContinueClick();

protected:
    void Awake() override;
};
