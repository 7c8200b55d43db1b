// The leaderboard of the rating tab: the player among invented rivals around the player's rank.
// Init builds the rows for a rating change; ActivateAnimation plays the climb (rivals slide down,
// the player's rank counts down, the player's row stays).
#pragma once

#include <cstdint>
#include <map>
#include <utility>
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
    // Above 0, Init scales the rows' layout (places, gaps, heights) about this object's centre so
    // the rows shown after the climb fill its rect's height, the gap at most this.
    float maxSectionYOffset = 0;
    static constexpr float kShownRows = 6.5f;  // six rows and a half row's margin

    void Init(int currentRating, int targetRating);
    void LateUpdate() override;
    void ActivateAnimation();

    // Anchored y of row j (row 0 is the bottom one).
    float RowY(int row) const { return startYPos + sectionYOffset * static_cast<float>(row); }

private:
    void FitRows();
    void ClearLeaderboard();
    int SpawnBelowPlayerSections(std::vector<LeaderboardPosition>& positions, int start, int raised);
    void SpawnAbovePlayerSections(std::vector<LeaderboardPosition>& positions, int row, int start,
                                  int newRank, int raised);
    void SpawnPlayerSection(int row, int start, int newRank);
    UResultLeaderboardSection* SpawnLeaderboardSection(const LeaderboardPosition& position, float spawnYPos);
    void Grow(engine::GameObject& row) const;

    float authoredOffset_ = 0, authoredStart_ = 0;  // as built, before any fitting
    float growth_ = 1;                              // the fitted layout over the authored one
    bool fitted_ = false;
    // Rows hidden for standing outside the rect, by object index: generation, parts switched off.
    std::map<uint32_t, std::pair<uint32_t, std::vector<engine::Ref<engine::Behaviour>>>> hidden_;
};
