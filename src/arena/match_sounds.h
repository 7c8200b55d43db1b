// Turns what happens to the player's crowd into feedback events: pickups, recruits, merges, blows,
// kills, losses, leaving the zone, the level's end and button clicks. Each is heard and, where the
// table gives it a pulse, felt. Only the player's crowd counts; a match of seven crowds would
// otherwise be a constant clatter.
#pragma once

#include "engine/behaviour.h"
#include "frame/sound_events.h"

class MatchSounds : public engine::Behaviour {
protected:
    void Start() override;

private:
    void Play(SoundEvent e);
};
