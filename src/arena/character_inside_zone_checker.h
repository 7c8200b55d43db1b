// Watches whether a character stands outside the battle zone's safe sphere (centred on the world
// origin, radius SafeZoneRadius of the registry) and, while it does, raises one tick at once and
// one more every full second. Entering and leaving are sampled every 0.1 s; exactly at the radius
// the state does not change. All tasks run on the watched character, so they stop with it.
#pragma once

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/task.h"

class CharacterBase;
class StageProgressManager;

class CharacterInsideZoneChecker {
public:
    CharacterInsideZoneChecker() = default;
    CharacterInsideZoneChecker(const CharacterInsideZoneChecker&) = delete;
    CharacterInsideZoneChecker& operator=(const CharacterInsideZoneChecker&) = delete;

    // Once, from the character's creation step: starts the enter watch.
    void Init(CharacterBase& character);

    bool IsOutsideSafeZone() const { return isOutsideSafeZone_; }
    engine::Event<>& OnCharacterEnteredOutsideZoneEvent() { return onEntered_; }
    engine::Event<>& OnCharacterOutsideZoneEvent() { return onOutside_; }
    engine::Event<>& OnCharacterExitedOutsideZoneEvent() { return onExited_; }

private:
    engine::Task CheckCharacterOnOutsideZoneEnter();
    engine::Task CheckCharacterOnOutsideZoneExit();
    engine::Task ProcessOutsideZoneLogic();
    float Distance() const;
    float SafeZoneRadius() const;

    engine::Ref<StageProgressManager> stageProgressManager_;
    CharacterBase* character_ = nullptr;  // the owner; the checker lives inside it
    bool isOutsideSafeZone_ = false;
    engine::TaskHandle outsideZoneLogicTask_{};
    engine::Event<> onEntered_;
    engine::Event<> onOutside_;
    engine::Event<> onExited_;
};
