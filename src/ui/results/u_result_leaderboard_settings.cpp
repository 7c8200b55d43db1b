/*
 * Invents the rivals by reading one straight line in both directions, rank to rating and rating to
 * rank. The board first turns the player's ratings into ranks, then asks for the list of ranks
 * around them, and each entry gets its rating from the same line. Nothing is stored between calls,
 * so equal input gives equal rivals.
 */
#include "ui/results/u_result_leaderboard_settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Nearest integer, ties to even (the default rounding mode), kept inside the int range.
int Nearest(float x) {
    const float r = std::nearbyint(x);
    // The negated test also catches NaN. Casting a float outside the int range is undefined, so
    // both ends are handled before the cast.
    if (!(r > static_cast<float>(INT_MIN))) return INT_MIN;
    // Compared with 2 to the power 31 because INT_MAX itself has no exact float value.
    if (r >= 2147483648.0f) return INT_MAX;
    return static_cast<int>(r);
}

// The denominator must not be zero, so the callers return early when the two anchors are equal. It
// may be negative: the numerator then changes sign too, and the anchors can stand in either order.
float Lerp01(float from, float to, float numerator, float denominator) {
    const float u = std::clamp(numerator / denominator, 0.0f, 1.0f);
    return from + (to - from) * u;
}

}  // namespace

// With anchors (1, 5000) and (1001, 0), rank 101 gives u = 100 / 1000 = 0.1 and a rating of 4500.
// Ranks past 1001 all get 0.
int UResultLeaderboardSettings::GetRatingByRank(int rank) const {
    if (leaderboardPositions.size() < 2) return 0;
    const LeaderboardPosition& a = leaderboardPositions[0];
    const LeaderboardPosition& b = leaderboardPositions[1];
    if (a.rank == b.rank) return Nearest(static_cast<float>(a.rating));
    return Nearest(Lerp01(static_cast<float>(a.rating), static_cast<float>(b.rating),
                          static_cast<float>(rank) - static_cast<float>(a.rank),
                          static_cast<float>(b.rank) - static_cast<float>(a.rank)));
}

// The inverse of GetRatingByRank: with the same anchors, 4500 gives u = -500 / -5000 = 0.1 and
// rank 101. Ratings above 5000 stay at rank 1, so gaining more there brings no climb.
int UResultLeaderboardSettings::GetPlayerRankByRating(int playerRating) const {
    if (leaderboardPositions.size() < 2) return 1;
    const LeaderboardPosition& a = leaderboardPositions[0];
    const LeaderboardPosition& b = leaderboardPositions[1];
    if (a.rating == b.rating) return Nearest(static_cast<float>(a.rank));
    return Nearest(Lerp01(static_cast<float>(a.rank), static_cast<float>(b.rank),
                          static_cast<float>(playerRating) - static_cast<float>(a.rating),
                          static_cast<float>(b.rating) - static_cast<float>(a.rating)));
}

// Counts the rivals from the start rank down, that rank included. Together with the new-rank
// offset it makes four rivals when the rank does not change: 4 + 0 at rank 1, 3 + 1 at rank 2, 2 +
// 2 from rank 3 on.
int UResultLeaderboardSettings::GetPlayerStartRankOffset(int playerStartRank) {
    if (playerStartRank == 1) return 4;
    if (playerStartRank == 2) return 3;
    return 2;
}

int UResultLeaderboardSettings::GetPlayerNewRankOffset(int playerNewRank) {
    if (playerNewRank == 1) return 0;
    if (playerNewRank == 2) return 1;
    return 2;
}

// From rank 10 to 7 the bounds are 7 - 2 = 5 and 10 + 2 - 1 = 11. The ascending order matters: the
// leaderboard takes entries from the back to fill its rows from the bottom.
std::vector<LeaderboardPosition> UResultLeaderboardSettings::GetCurrentLeaderboardPositions(
    int playerStartRank, int playerNewRank) const {
    // 64-bit bounds: ranks near the int limits must not wrap.
    const int64_t first = static_cast<int64_t>(playerNewRank) - GetPlayerNewRankOffset(playerNewRank);
    const int64_t last =
        static_cast<int64_t>(playerStartRank) + GetPlayerStartRankOffset(playerStartRank) - 1;
    std::vector<LeaderboardPosition> positions;
    for (int64_t rank = std::max<int64_t>(first, INT_MIN); rank <= std::min<int64_t>(last, INT_MAX); ++rank) {
        const int r = static_cast<int>(rank);
        positions.emplace_back(r, GetRatingByRank(r));
    }
    return positions;
}
