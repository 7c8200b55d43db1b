// The crowd controller every character carries: the public power operations, the ring around the
// main member at peace, the crescent-shaped fighting line, and the battle between crowds whose
// circles touch. A battle step moves a share of the attacker's power from the opponent to it, so
// the total real power of two fighting crowds is kept until the kill.
#pragma once

#include <functional>
#include <vector>

#include "crowd/base_characters_inside_controller.h"
#include "crowd/crowd_settings.h"
#include "engine/math.h"

class CharactersInsideController : public BaseCharactersInsideController {
public:
    using BattleSettings = ::BattleSettings;
    using IdleCharactersGroupSettings = ::IdleCharactersGroupSettings;

    CharactersInsideController() = default;
    // The authored references, set before the creation step runs.
    CharactersInsideController(CrowdOwner* owner, engine::Transform* holder,
                               CharactersInsideContainerRef skin) {
        characterBase = owner;
        holderTransform = holder;
        charactersInsideContainer = std::move(skin);
    }

    BattleSettings battleSettings;
    IdleCharactersGroupSettings idleSettings;

    engine::Event<CrowdOwner*>& OnKilledOtherGroupEvent() { return onKilledOtherGroup_; }
    engine::Event<int>& OnNeutralsAddedEvent() { return onNeutralsAdded_; }
    // A blow of this crowd that did not kill; argument: the power it took.
    engine::Event<int>& OnHitOtherGroupEvent() { return onHitOtherGroup_; }

    engine::Vector3 Position() const { return GetTransform().Position(); }
    int CurrentPower() const;
    int RealPower() const { return Health().Value(); }
    bool IsFighting() const { return isFighting_; }
    // Calls f(crowd) for each crowd this one is fighting now.
    template <class F>
    void ForEachOpponent(F&& f) const {
        for (const auto& ref : otherCharactersInsideControllers_)
            if (const CharactersInsideController* o = ref.Get()) f(*o);
    }
    CrowdOwner* CharacterBase() const { return characterBase; }
    // The opponents still listed, in order of arrival (entries whose crowd is gone are skipped).
    std::vector<CharactersInsideController*> Opponents() const;

    void AddCharacters(int amount);
    void AddCharactersByNeutrals(int amount);
    bool RemoveCharacters(int amount);
    void RemoveAllCharacters();
    void OnOtherGroupEntered(CharactersInsideController& otherCharactersInsideController);
    void OnOtherGroupExited(CharactersInsideController& otherCharactersInsideController);

protected:
    void Awake() override;
    engine::Task UpdatePlacement() override;

private:
    void FightingLine(std::vector<engine::Vector3>& targets, engine::Vector3& direction) const;
    void TryActivateFighting();
    void DeactivateFighting();
    void TryRemoveKilledCharacters();
    void AttackCharacter(CharactersInsideController& other, int damage);
    engine::Task ProcessBattle();
    engine::Task SetFightingPositions();
    engine::Task SetPositionsAroundCircle(float radius, std::function<void()> OnComplete);

    engine::Event<CrowdOwner*> onKilledOtherGroup_;
    engine::Event<int> onNeutralsAdded_;
    engine::Event<int> onHitOtherGroup_;
    bool isFighting_ = false;
    engine::TaskHandle processUpdatingPlacementTask_{};
    engine::TaskHandle processBattleTask_{};
    engine::TaskHandle fightingPositionsTask_{};
    std::vector<engine::Ref<CharactersInsideController>> otherCharactersInsideControllers_;
};
