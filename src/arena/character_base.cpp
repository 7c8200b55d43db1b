/*
 * Awake finds the crowd controller on the same object, takes the level from the registry and
 * subscribes to the level's end and to the zone checker. Start defers OnGameplayStart until
 * gameplay runs. Zone events pass through virtual methods, which take the health loss and then
 * forward to the public events, so a subclass that overrides one must call the base version to
 * keep both. Power and death are read from the crowd's health on demand.
 */
#include "arena/character_base.h"

#include <limits>

#include "arena/level.h"
#include "arena/stage_progress_manager.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/crowd_config.h"
#include "crowd/health.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

namespace {
// Adding in 64 bits keeps the sum of two int32 values from overflowing before the range check:
// 2147483647 + 1 comes back as 2147483647.
int32_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t s = a + b;
    if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(s);
}
}  // namespace

engine::Vector3 CharacterBase::Position() const {
    return GetTransform().Position();
}

const ::CharacterColorScheme* CharacterBase::CharacterColorScheme() const {
    const CharacterColorSchemeContainer* schemes = nullptr;
    if (const GameConfig* config = GameManager::GameConfig())
        schemes = config->additionalAssetsContainer.characterColorSchemeContainer.get();
    // The config's container comes first and the crowd's own schemes are the fallback; with
    // neither, the result is null.
    if (!schemes) schemes = CrowdColorSchemes();
    return schemes ? schemes->GetColorScheme(baseColorSchemeName_) : nullptr;
}

bool CharacterBase::IsDead() const {
    // A character without a crowd controller counts as dead.
    return !charactersInsideController_ || charactersInsideController_->Health().IsDead();
}

int32_t CharacterBase::CurrentPower() const {
    int64_t health = charactersInsideController_ ? charactersInsideController_->Health().Value() : 0;
    return SaturatingAdd(health, additionalPower_);
}

void CharacterBase::AddAdditionalPower(int32_t amount) {
    additionalPower_ = SaturatingAdd(additionalPower_, amount);
}

void CharacterBase::Awake() {
    charactersInsideController_ = GetGameObject().GetComponent<::CharactersInsideController>();
    stageProgressManager_ = GameManager::StageProgressManager();
    if (StageProgressManager* registry = stageProgressManager_.Get()) level_ = registry->Level();
    if (StageManager* stageManager = GameManager::StageManager())
        stageManager->OnLevelEndEvent.AddListener(*this, [this](bool isVictory) {
            // IsLevelWinner is virtual, so each kind of character decides what the level's result
            // means for its crowd.
            if (charactersInsideController_) charactersInsideController_->PlayLevelEnd(IsLevelWinner(isVictory));
        });
    characterInsideZoneChecker_.Init(*this);
    characterInsideZoneChecker_.OnCharacterEnteredOutsideZoneEvent().AddListener(
        *this, [this] { OnEnteredOutsideZone(); });
    characterInsideZoneChecker_.OnCharacterOutsideZoneEvent().AddListener(*this, [this] { OnOutsideZone(); });
    characterInsideZoneChecker_.OnCharacterExitedOutsideZoneEvent().AddListener(
        *this, [this] { OnExitedOutsideZone(); });
}

void CharacterBase::Start() {
    StageManager* stageManager = GameManager::StageManager();
    if (!stageManager) return;
    // The callback may run long after Start, so it holds a Ref and checks it in case the character
    // is gone by then.
    engine::Ref<CharacterBase> self(this);
    stageManager->InvokeOnGameplayStartOrImmediatelyIfStarted(*this, [self] {
        if (CharacterBase* c = self.Get()) c->OnGameplayStart();
    });
}

void CharacterBase::ChangeCharactersColor(ColorSchemeName colorSchemeName) {
    baseColorSchemeName_ = colorSchemeName;
    if (charactersInsideController_)
        charactersInsideController_->ChangeCharactersInsideColor(colorSchemeName);
}

void CharacterBase::OnEnteredOutsideZone() {
    onEnteredOutsideZone_.Invoke();
}

void CharacterBase::OnOutsideZone() {
    // Each outside-zone event costs the crowd 1 health, taken before the event is passed on, so
    // listeners read the reduced value.
    if (charactersInsideController_) charactersInsideController_->Health().Damage(1);
    onOutsideZone_.Invoke();
}

void CharacterBase::OnExitedOutsideZone() {
    onExitedOutsideZone_.Invoke();
}

void CharacterBase::DestroyThis() {
    engine::Destroy(GetGameObject());
}
