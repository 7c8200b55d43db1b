// An effect on every event of the match, all from one ParticlePool on the same object: a pop on
// each gain (pickups, won blows), a flash when members merge, dust and sparks along every fight
// line, a burst in the loser's colour when members fall, sparkles along the zone's wall, a shake
// of the view when the player wipes out a crowd, and confetti around the player on a win. It only
// listens and draws; nothing of the match reads it back.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class ParticlePool;
}
class CharacterBase;
class CharactersInsideController;
class BattleCircle;

class UArenaEffects : public engine::Behaviour {
public:
    static constexpr float kFightSparkSeconds = 0.1f;  // between two puffs of a fight line
    static constexpr float kZoneSparkSeconds = 0.05f;
    static constexpr float kKillShake = 0.3f;  // units the view shakes on a wipe-out

    engine::ParticlePool* Pool() const { return pool_; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Watch(CharacterBase& character);
    void FightLines();
    void ZoneWall();
    void Confetti();
    engine::Color ColorOf(const CharacterBase* character) const;

    engine::ParticlePool* pool_ = nullptr;  // same object
    std::vector<engine::Ref<CharacterBase>> watched_;
    engine::Ref<BattleCircle> zone_;
    float fightClock_ = 0, zoneClock_ = 0;
};
