// The live leaderboard of a match: the three strongest crowds and, when the player is not among
// them, the player as a fourth row. Refreshes ten times a second from the match registry, from its
// first frame until the level ends, then keeps the last standing. Only in level sections that
// enable it; elsewhere it removes itself at creation.
#pragma once

#include <array>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/task.h"

class Enemy;
class Player;
class StageProgressManager;
class UGameLeaderboardSection;

class UGameLeaderboard : public engine::Behaviour {
public:
    static constexpr int kRowCount = 4;
    static constexpr int kPlayerRow = 3;
    static constexpr float kRefreshSeconds = 0.1f;

    // Authored: the four rows in layout order, the player's row last.
    std::array<engine::Ref<UGameLeaderboardSection>, kRowCount> uSections{};

    UGameLeaderboardSection* PlayerSection() const;
    // The row slots: the anchored positions of the rows as authored, slot 0 at the top (place 1).
    const std::array<engine::Vector2, kRowCount>& SectionPositions() const { return sectionPositions_; }

    // The bots that get rows: the first three of the ranking when the player is below them, else two.
    static std::vector<Enemy*> GetEnemyLeaders(const std::vector<Enemy*>& sortedEnemies, int playerPlace);
    // The slot (and shown place) of the leader at `leaderIndex`: the player's row takes slot `playerPlace`.
    static int LeaderSlot(int leaderIndex, int playerPlace) {
        return leaderIndex < playerPlace ? leaderIndex : leaderIndex + 1;
    }
    // Keeps the rows whose bot is still a leader: moves them to the bot's slot and removes both the
    // bot from `enemyLeadersTemp` and the row from `currentSections`.
    void TryUpdateAndRemoveNotChangedSections(const std::vector<Enemy*>& enemyLeaders,
                                              std::vector<Enemy*>& enemyLeadersTemp,
                                              std::vector<UGameLeaderboardSection*>& currentSections,
                                              int playerPlace);
    // One refresh of the table.
    void Refresh();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task ProcessUpdatingLeaderboard();

    engine::Ref<StageProgressManager> stageProgressManager_;
    engine::Ref<Player> player_;
    std::array<engine::Vector2, kRowCount> sectionPositions_{};
};
