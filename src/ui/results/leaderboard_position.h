// A place on the results leaderboard: rank 1 is the best.
#pragma once

struct LeaderboardPosition {
    int rank = 0;
    int rating = 0;
    LeaderboardPosition() = default;
    LeaderboardPosition(int rank_, int rating_) : rank(rank_), rating(rating_) {}
    bool operator==(const LeaderboardPosition&) const = default;
};
