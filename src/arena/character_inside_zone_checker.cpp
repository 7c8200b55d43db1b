#include "arena/character_inside_zone_checker.h"

#include "arena/character_base.h"
#include "arena/stage_progress_manager.h"
#include "engine/math.h"
#include "frame/game_manager.h"

namespace {
constexpr float kSampleSeconds = 0.1f;
constexpr float kTickSeconds = 1.0f;
}  // namespace

void CharacterInsideZoneChecker::Init(CharacterBase& character) {
    character_ = &character;
    stageProgressManager_ = GameManager::StageProgressManager();
    character_->StartTask(CheckCharacterOnOutsideZoneEnter());
}

float CharacterInsideZoneChecker::Distance() const {
    return character_->Position().Magnitude();
}

float CharacterInsideZoneChecker::SafeZoneRadius() const {
    StageProgressManager* registry = stageProgressManager_.Get();
    return registry ? registry->SafeZoneRadius() : engine::kFloatMax;
}

engine::Task CharacterInsideZoneChecker::CheckCharacterOnOutsideZoneEnter() {
    character_->StopTask(outsideZoneLogicTask_);
    for (;;) {
        if (Distance() > SafeZoneRadius()) {
            isOutsideSafeZone_ = true;
            onEntered_.Invoke();
            character_->StartTask(CheckCharacterOnOutsideZoneExit());
            co_return;
        }
        co_await engine::WaitForSeconds(kSampleSeconds);
    }
}

engine::Task CharacterInsideZoneChecker::CheckCharacterOnOutsideZoneExit() {
    character_->StopTask(outsideZoneLogicTask_);
    outsideZoneLogicTask_ = character_->StartTask(ProcessOutsideZoneLogic());
    for (;;) {
        if (Distance() < SafeZoneRadius()) {
            isOutsideSafeZone_ = false;
            onExited_.Invoke();
            character_->StartTask(CheckCharacterOnOutsideZoneEnter());
            co_return;
        }
        co_await engine::WaitForSeconds(kSampleSeconds);
    }
}

engine::Task CharacterInsideZoneChecker::ProcessOutsideZoneLogic() {
    for (;;) {
        if (!isOutsideSafeZone_) {
            outsideZoneLogicTask_ = {};
            co_return;
        }
        onOutside_.Invoke();
        co_await engine::WaitForSeconds(kTickSeconds);
    }
}
