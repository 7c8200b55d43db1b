// The rows of the results leaderboard: a rival row slides down past the player during the climb and
// may lose one rank; the player's row stays in place and counts its rank down.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "ui/results/leaderboard_position.h"

namespace engine {
class Image;
class Label;
class RectTransform;
}  // namespace engine

class UResultLeaderboardSection : public engine::Behaviour {
public:
    // Rows whose anchored y reaches this are gone from the board.
    static constexpr float kDestroyY = -400;
    float destroyY = kDestroyY;  // a row sliding down to here is gone (the leaderboard scales it)

    // Authored.
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Label> rankText;
    engine::Ref<engine::Label> ratingText;
    engine::Ref<engine::Label> playerText;
    engine::Ref<engine::Image> flagImg;
    std::vector<int> flagSprites;

    int currentRank = 0;
    float animationYOffset = 0;
    bool shouldDecreaseRank = false;

    void Init(const LeaderboardPosition& position);
    void SetLeaderboardPositionAnimationOffset(float animationYOffset, bool shouldDecreaseRank);
    void ActivateAnimation();

private:
    engine::Task ProcessUpdatingPosition();
    void RefreshRankText();

    engine::TaskHandle positionTask_;
};

class UResultLeaderboardPlayerSection : public engine::Behaviour {
public:
    // Authored.
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Label> rankText;
    engine::Ref<engine::Label> playerText;
    engine::Ref<engine::Label> ratingText;  // the player's own rating, counting with the rank

    int startRank = 0;
    int targetRank = 0;
    int startRating = 0;
    int targetRating = 0;

    void Init(int startRank, int targetRank);
    void SetRatings(int start, int target);
    void ActivateAnimation();

private:
    engine::Task ProcessUpdatingRank();
    void ShowRank(int rank);
    void ShowRating(int rating);

    engine::TaskHandle rankTask_;
};
