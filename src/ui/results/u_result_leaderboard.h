// The leaderboard of the rating tab: the player among invented rivals around the player's rank.
// Init builds the rows for a rating change; ActivateAnimation plays the climb (rivals slide down,
// the player's rank counts down, the player's row stays).
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "ui/results/u_result_leaderboard_settings.h"

class UResultLeaderboardSection;
class UResultLeaderboardPlayerSection;

class UResultLeaderboard : public engine::Behaviour {
public:
    std::vector<engine::Ref<UResultLeaderboardSection>> resultLeaderboardSections;
    engine::Ref<UResultLeaderboardPlayerSection> playerResultLeaderboardSection;
    UResultLeaderboardSettings resultLeaderboardSettings;
    engine::TemplateRef resultLeaderboardSectionTemplate;
    engine::TemplateRef playerResultLeaderboardSectionTemplate;
    float startYPos = -210;
    float sectionYOffset = 100;

    void Init(int currentRating, int targetRating);
    void ActivateAnimation();

    // Anchored y of row j (row 0 is the bottom one).
    float RowY(int row) const { return startYPos + sectionYOffset * static_cast<float>(row); }

private:
    void ClearLeaderboard();
    int SpawnBelowPlayerSections(std::vector<LeaderboardPosition>& positions, int start, int raised);
    void SpawnAbovePlayerSections(std::vector<LeaderboardPosition>& positions, int row, int start,
                                  int newRank, int raised);
    void SpawnPlayerSection(int row, int start, int newRank);
    UResultLeaderboardSection* SpawnLeaderboardSection(const LeaderboardPosition& position, float spawnYPos);
};
