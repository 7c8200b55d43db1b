// A pulsing red warning along the screen edges while the player stands outside the battle zone:
// shown from the player's entered-outside event to its exited-outside event. The pulse runs in
// unscaled time.
#pragma once

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ui.h"

class Player;

class UDangerZone : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rootObj;  // the edge images
    float pulseSeconds = 0.8f;
    float minAlpha = 0.25f;
    float maxAlpha = 0.7f;

    bool IsWarning() const { return warning_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Watch(::Player* player);
    void SetWarning(bool warning);

    engine::Ref<::Player> watched_;
    bool warning_ = false;
    double shownAt_ = 0;
};
