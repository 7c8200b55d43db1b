// The match registry of one stage: the player and every bot, the player's kills and pickups, the
// ranking by power and the player's place, bot names and colours, the safe-zone radius and the
// joystick direction. The removal of the last registered bot wins the level.
//
// Bots are held as weak handles (a destroyed bot reads null and is pruned lazily, whenever the
// ranking is asked for); the ranking itself is a list of live bots for the frame it is asked in.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "crowd/color_scheme_name.h"
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"

class Level;
class Player;
class Enemy;
class BattleCircle;
class CharacterBase;

class StageProgressManager : public engine::Behaviour {
public:
    static constexpr const char* kBotNamesResource = "bot_names";
    static constexpr const char* kFallbackBotName = "Bot";

    // The "bot_names" text every registry of the process reads at its creation (the game sets it
    // once at start-up; a registry without it uses the fallback name).
    static void SetBotNamesText(std::shared_ptr<const std::string> text);
    // The text split at every line feed, empty pieces included; an empty or missing text gives the
    // fallback name (and one warning per process).
    static std::vector<std::string> SplitBotNames(const std::string* text);

    ::Level* Level() const { return level_.Get(); }
    void SetLevel(::Level* level);
    ::Player* Player() const { return player_.Get(); }
    void SetPlayer(::Player* player);
    ::BattleCircle* BattleCircle() const { return battleCircle_.Get(); }
    void SetBattleCircle(::BattleCircle* battleCircle);

    // The on-screen joystick's direction, reported every frame; no filtering.
    engine::Vector2 JoystickDirection() const { return joystickDirection_; }
    engine::Vector3 JoystickDirectionXZ() const { return {joystickDirection_.x, 0, joystickDirection_.y}; }
    void SetJoystickDirection(engine::Vector2 direction) { joystickDirection_ = direction; }
    // The joystick follows a finger (after this frame's update): until it does, the finger's
    // position is read without a press, which a recording then has to keep.
    bool JoystickDragging() const { return joystickDragging_; }
    void SetJoystickDragging(bool dragging) { joystickDragging_ = dragging; }

    // Radius of the safe zone around the world origin; unlimited until a battle zone says otherwise.
    float SafeZoneRadius() const { return safeZoneRadius_; }
    void UpdateSafeZoneRadius(float radius) { safeZoneRadius_ = radius; }

    const std::vector<std::string>& BotNames() const { return botNames_; }
    // A name no bot of this match carries yet while the list allows; then the list starts over.
    std::string GetRandomBotName();

    int32_t AddedNeutralsToPlayer() const { return addedNeutralsToPlayer_; }
    int32_t KilledEnemiesByPlayer() const { return killedEnemiesByPlayer_; }
    engine::Event<CharacterBase*>& OnKilledEnemyEvent() { return onKilledEnemyEvent_; }

    // Registered bots in registration order (entries may read null once their bot is gone).
    const std::vector<engine::Ref<Enemy>>& Enemies() const { return enemies_; }
    int32_t CurrentEnemyAmount() const { return static_cast<int32_t>(enemies_.size()); }
    int32_t MaxEnemyAmount() const { return maxEnemyAmount_; }
    engine::Event<Enemy*>& OnEnemyAddedEvent() { return onEnemyAddedEvent_; }

    void AddEnemy(Enemy* enemy);
    void RemoveEnemy(Enemy* enemy);
    void TryRemoveDeletedEnemies();
    // Live bots by descending power, stable for equal powers.
    std::vector<Enemy*> GetSortedEnemiesByPower();
    // Bots strictly stronger than the player (0: the player leads); the number of bots without a player.
    int GetPlayerPlace();
    int GetPlayerPlace(const std::vector<Enemy*>& sortedEnemies) const;

    void InitEnemyColorList();
    ColorSchemeName GetEnemyColorName();
    const std::vector<ColorSchemeName>& ColorSchemeNames() const { return colorSchemeNames_; }

protected:
    void Awake() override;

private:
    void OnKilledEnemy(CharacterBase* character);

    std::vector<std::string> botNames_;
    std::vector<size_t> unusedBotNames_;  // indexes into botNames_, one per distinct name
    engine::Ref<::Level> level_;
    engine::Ref<::Player> player_;
    int32_t addedNeutralsToPlayer_ = 0;
    engine::Event<CharacterBase*> onKilledEnemyEvent_;
    int32_t killedEnemiesByPlayer_ = 0;
    engine::Vector2 joystickDirection_{};
    bool joystickDragging_ = false;
    engine::Ref<::BattleCircle> battleCircle_;
    float safeZoneRadius_ = FLT_MAX;
    std::vector<engine::Ref<Enemy>> enemies_;
    engine::Event<Enemy*> onEnemyAddedEvent_;
    int32_t maxEnemyAmount_ = 0;
    std::vector<ColorSchemeName> colorSchemeNames_;
};
