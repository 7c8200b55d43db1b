#include "ui/results/u_result_leaderboard.h"

#include <climits>
#include <cstdint>

#include "engine/log.h"
#include "engine/ui.h"
#include "ui/results/u_result_leaderboard_section.h"

namespace {

int SaturatingSubtract(int a, int b) {
    const int64_t d = static_cast<int64_t>(a) - b;
    return d > INT_MAX ? INT_MAX : (d < INT_MIN ? INT_MIN : static_cast<int>(d));
}

}  // namespace

void UResultLeaderboard::Init(int currentRating, int targetRating) {
    ClearLeaderboard();
    const int start = resultLeaderboardSettings.GetPlayerRankByRating(currentRating);
    const int newRank = resultLeaderboardSettings.GetPlayerRankByRating(targetRating);
    const int raised = SaturatingSubtract(start, newRank);
    std::vector<LeaderboardPosition> positions =
        resultLeaderboardSettings.GetCurrentLeaderboardPositions(start, newRank);
    const int row = SpawnBelowPlayerSections(positions, start, raised);
    SpawnAbovePlayerSections(positions, row + 1, start, newRank, raised);
    SpawnPlayerSection(row, start, newRank);
    if (UResultLeaderboardPlayerSection* player = playerResultLeaderboardSection.Get())
        player->SetRatings(currentRating, targetRating);
}

void UResultLeaderboard::ActivateAnimation() {
    for (auto& section : resultLeaderboardSections)
        if (UResultLeaderboardSection* s = section.Get()) s->ActivateAnimation();
    if (UResultLeaderboardPlayerSection* player = playerResultLeaderboardSection.Get())
        player->ActivateAnimation();
}

void UResultLeaderboard::ClearLeaderboard() {
    const auto& children = GetTransform().Children();
    for (size_t i = children.size(); i > 0; --i) engine::Destroy(children[i - 1]->GetGameObject());
    resultLeaderboardSections.clear();
    playerResultLeaderboardSection = nullptr;
}

int UResultLeaderboard::SpawnBelowPlayerSections(std::vector<LeaderboardPosition>& positions, int start,
                                                 int raised) {
    int row = 0;
    while (!positions.empty() && positions.back().rank >= start) {
        const LeaderboardPosition& p = positions.back();
        const int shownRank = p.rank < INT_MAX ? p.rank + 1 : INT_MAX;
        if (UResultLeaderboardSection* s = SpawnLeaderboardSection({shownRank, p.rating}, RowY(row)))
            s->SetLeaderboardPositionAnimationOffset(sectionYOffset * static_cast<float>(raised), false);
        positions.pop_back();
        ++row;
    }
    if (row == 0) engine::Log::Error("Cannot create bots below player!!!");
    return row;
}

void UResultLeaderboard::SpawnAbovePlayerSections(std::vector<LeaderboardPosition>& positions, int row,
                                                  int start, int newRank, int raised) {
    while (!positions.empty()) {
        const LeaderboardPosition p = positions.back();
        if (p.rank >= start) {
            engine::Log::Error("There is some error with deleting bots below player!!!");
            return;
        }
        const bool overtaken = p.rank >= newRank;
        const float rows = static_cast<float>(raised) + (overtaken ? 1.0f : 0.0f);
        if (UResultLeaderboardSection* s = SpawnLeaderboardSection(p, RowY(row)))
            s->SetLeaderboardPositionAnimationOffset(sectionYOffset * rows, overtaken);
        positions.pop_back();
        ++row;
    }
}

void UResultLeaderboard::SpawnPlayerSection(int row, int start, int newRank) {
    if (!playerResultLeaderboardSectionTemplate) return;
    engine::GameObject& o = engine::Instantiate(*playerResultLeaderboardSectionTemplate, &GetTransform());
    auto* player = o.GetComponent<UResultLeaderboardPlayerSection>();
    if (!player) return;
    if (engine::RectTransform* rect = player->rectTransform.Get()) rect->anchoredPosition = {0, RowY(row)};
    player->Init(start, newRank);
    playerResultLeaderboardSection = player;
}

UResultLeaderboardSection* UResultLeaderboard::SpawnLeaderboardSection(const LeaderboardPosition& position,
                                                                       float spawnYPos) {
    if (!resultLeaderboardSectionTemplate) return nullptr;
    engine::GameObject& o = engine::Instantiate(*resultLeaderboardSectionTemplate, &GetTransform());
    auto* section = o.GetComponent<UResultLeaderboardSection>();
    if (!section) return nullptr;
    if (engine::RectTransform* rect = section->rectTransform.Get()) rect->anchoredPosition = {0, spawnYPos};
    section->Init(position);
    resultLeaderboardSections.emplace_back(section);
    return section;
}
