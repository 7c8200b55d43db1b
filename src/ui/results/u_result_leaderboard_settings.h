// The results leaderboard's rivals are not stored anywhere: ranks and ratings come from a straight
// line through two authored anchor points (rank, rating), clamped to the anchors at both ends.
#pragma once

#include <vector>

#include "ui/results/leaderboard_position.h"

struct UResultLeaderboardSettings {
    // Only the first two entries are read; loading refuses fewer than two or equal ranks.
    std::vector<LeaderboardPosition> leaderboardPositions;

    int GetRatingByRank(int rank) const;
    int GetPlayerRankByRating(int playerRating) const;
    // Every rank from playerNewRank minus its offset to playerStartRank plus its offset minus one,
    // ascending, with its rating.
    std::vector<LeaderboardPosition> GetCurrentLeaderboardPositions(int playerStartRank,
                                                                    int playerNewRank) const;

    static int GetPlayerStartRankOffset(int playerStartRank);
    static int GetPlayerNewRankOffset(int playerNewRank);
};
