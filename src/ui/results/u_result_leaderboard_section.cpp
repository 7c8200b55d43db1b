/*
 * Fills and animates single leaderboard rows. A rival row is given its rank, rating, name and flag
 * by Init, then a slide distance, and ActivateAnimation starts a task that moves it down in a
 * straight line for one second. The player's row gets ranks and ratings through two separate
 * calls, and its task counts both numbers over the same second without moving. Both kinds of row
 * must have their values set before the animation starts.
 */
#include "ui/results/u_result_leaderboard_section.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "arena/stage_progress_manager.h"
#include "engine/number_format.h"
#include "engine/random.h"
#include "engine/text_table.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"

void UResultLeaderboardSection::Init(const LeaderboardPosition& position) {
    currentRank = position.rank;
    RefreshRankText();
    if (engine::Label* label = ratingText.Get()) label->text = engine::FormatInteger(position.rating);
    if (engine::Label* label = playerText.Get()) {
        StageProgressManager* registry = GameManager::StageProgressManager();
        label->text =
            registry ? registry->GetRandomBotName() : std::string(StageProgressManager::kFallbackBotName);
    }
    engine::Image* flag = flagImg.Get();
    // With no flag sprites listed, the image keeps the sprite it was authored with.
    if (flag && !flagSprites.empty())
        flag->sprite = flagSprites[static_cast<size_t>(
            engine::EffectsRng().Range(0, static_cast<int>(flagSprites.size())))];
}

// A positive offset moves the row down, as it is subtracted from y; zero leaves it in place.
void UResultLeaderboardSection::SetLeaderboardPositionAnimationOffset(float offset, bool decreaseRank) {
    animationYOffset = offset;
    shouldDecreaseRank = decreaseRank;
}

void UResultLeaderboardSection::ActivateAnimation() {
    // The lost rank shows at once, when the slide starts. At INT_MAX the rank stays, since adding
    // one would overflow.
    if (shouldDecreaseRank && currentRank < INT_MAX) {
        ++currentRank;
        RefreshRankText();
    }
    // Stops a slide still running, so that two tasks never move the same row. A new slide starts
    // from the present position and goes the full offset again, so one call per Init gives the
    // planned layout.
    StopTask(positionTask_);
    positionTask_ = StartTask(ProcessUpdatingPosition());
}

void UResultLeaderboardSection::RefreshRankText() {
    if (engine::Label* label = rankText.Get())
        label->text = engine::Tr("results.place_number", {{"place", std::to_string(currentRank)}});
}

engine::Task UResultLeaderboardSection::ProcessUpdatingPosition() {
    engine::RectTransform* rect = rectTransform.Get();
    if (!rect) co_return;
    const float y0 = rect->anchoredPosition.y;
    const float y1 = y0 - animationYOffset;
    float t = 0;
    while (t < 1) {
        t += engine::Time::DeltaTime();
        const float y = y0 + (y1 - y0) * std::min(t, 1.0f);
        // Tested before the move, so the row is never placed on or past the line. With the default
        // line of -400, a row at -110 with an offset of 300 heads for -410 and is removed on the
        // way, while one at 90 with an offset of 400 ends at -310 and stays.
        if (y <= destroyY) {
            engine::Destroy(GetGameObject());
            co_return;
        }
        rect->anchoredPosition = {0, y};
        co_await engine::NextFrame();
    }
    // Sets the exact end position, free of rounding from the interpolation.
    rect->anchoredPosition = {0, y1};
}

void UResultLeaderboardPlayerSection::Init(int start, int target) {
    startRank = start;
    targetRank = target;
    ShowRank(startRank);
}

void UResultLeaderboardPlayerSection::SetRatings(int start, int target) {
    startRating = start;
    targetRating = target;
    ShowRating(startRating);
}

void UResultLeaderboardPlayerSection::ShowRating(int rating) {
    if (engine::Label* label = ratingText.Get()) label->text = std::to_string(rating);
}

void UResultLeaderboardPlayerSection::ActivateAnimation() {
    StopTask(rankTask_);
    rankTask_ = StartTask(ProcessUpdatingRank());
}

void UResultLeaderboardPlayerSection::ShowRank(int rank) {
    if (engine::Label* label = rankText.Get())
        label->text = engine::Tr("results.place_number", {{"place", std::to_string(rank)}});
}

engine::Task UResultLeaderboardPlayerSection::ProcessUpdatingRank() {
    float t = 0;
    while (t < 1) {
        t += engine::Time::DeltaTime();
        // Doubles hold any int exactly, and the difference of two ints cannot overflow in them.
        // From 10 to 7 the middle value 8.5 shows as 8; because of the truncation 7 already shows
        // once t passes 2/3, while a rising rating reaches its target only at the end.
        const double shown = static_cast<double>(startRank) +
                             (static_cast<double>(targetRank) - startRank) * std::min(t, 1.0f);
        ShowRank(static_cast<int>(std::trunc(shown)));
        const double rating = static_cast<double>(startRating) +
                              (static_cast<double>(targetRating) - startRating) * std::min(t, 1.0f);
        ShowRating(static_cast<int>(std::trunc(rating)));
        co_await engine::NextFrame();
    }
    ShowRank(targetRank);
    ShowRating(targetRating);
}
