/*
 * Lays out one rating change as a column of rows and tells each rival row how far to slide. Init
 * turns both ratings into ranks, gets the rivals around them in ascending rank, and takes that
 * list from its back while filling rows from the bottom: rivals from the start rank down, one row
 * left for the player, then the rivals above. Init has to run before ActivateAnimation, which only
 * starts what the rows were given. With a fitted layout, LateUpdate hides rows while they stand
 * outside the rect.
 */
#include "ui/results/u_result_leaderboard.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/log.h"
#include "engine/ui.h"
#include "ui/results/u_result_leaderboard_section.h"

namespace {

// Subtracts in 64 bits and clamps, because a difference such as 1 - INT_MIN does not fit an int
// and would overflow.
int SaturatingSubtract(int a, int b) {
    const int64_t d = static_cast<int64_t>(a) - b;
    return d > INT_MAX ? INT_MAX : (d < INT_MIN ? INT_MIN : static_cast<int>(d));
}

}  // namespace

// Going from rank 10 to 7, raised is 3 and the list holds ranks 5 to 11. Ranks 11 and 10 take rows
// 0 and 1, the player takes row 2, and ranks 9 to 5 take rows 3 to 7.
void UResultLeaderboard::Init(int currentRating, int targetRating) {
    ClearLeaderboard();
    const int start = resultLeaderboardSettings.GetPlayerRankByRating(currentRating);
    const int newRank = resultLeaderboardSettings.GetPlayerRankByRating(targetRating);
    const int raised = SaturatingSubtract(start, newRank);
    std::vector<LeaderboardPosition> positions =
        resultLeaderboardSettings.GetCurrentLeaderboardPositions(start, newRank);
    // Has to come before the first spawn, since RowY, Grow and the slide distances all use the
    // fitted values.
    FitRows();
    const int row = SpawnBelowPlayerSections(positions, start, raised);
    SpawnAbovePlayerSections(positions, row + 1, start, newRank, raised);
    SpawnPlayerSection(row, start, newRank);
    if (UResultLeaderboardPlayerSection* player = playerResultLeaderboardSection.Get())
        player->SetRatings(currentRating, targetRating);
}

void UResultLeaderboard::FitRows() {
    // The authored values are saved once, so a second Init scales from them and not from a layout
    // already enlarged.
    if (authoredOffset_ <= 0) {
        authoredOffset_ = sectionYOffset;
        authoredStart_ = startYPos;
    }
    const engine::RectTransform* rect = GetGameObject().GetComponent<engine::RectTransform>();
    fitted_ = false;
    if (!(maxSectionYOffset > 0) || !rect) return;
    const float height = rect->Size().y;
    if (!(height > 0)) return;
    // The authored layout scaled about the rect's centre, so the rows left after the climb fill it.
    growth_ = std::clamp(height / (kShownRows * authoredOffset_), 1.0f,
                         std::max(1.0f, maxSectionYOffset / authoredOffset_));
    // With the default gap of 100 and start of -210, a height of 975 gives 975 / 650 = 1.5, so the
    // gap becomes 150 and row 0 stands at -315, provided maxSectionYOffset is at least 150. Growth
    // never drops below 1, so a small rect does not squeeze the rows.
    sectionYOffset = authoredOffset_ * growth_;
    startYPos = authoredStart_ * growth_;
    fitted_ = true;
}

void UResultLeaderboard::LateUpdate() {
    // Fitted, the rows waiting above to slide in (and those sliding out below) would stand over
    // the rest of the screen: a row shows only while it is wholly inside the rect.
    const engine::RectTransform* rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (!fitted_ || !rect) return;
    // One unit of slack keeps rounding from hiding a row that just touches the edge.
    const float half = rect->Size().y * 0.5f + 1;
    for (engine::Transform* child : GetTransform().Children()) {
        engine::GameObject& row = child->GetGameObject();
        const auto* r = row.GetComponent<engine::RectTransform>();
        if (!r) continue;
        const float y = r->anchoredPosition.y, h = r->sizeDelta.y * 0.5f;
        const bool inside = y + h <= half && y - h >= -half;
        auto found = hidden_.find(row.Id().index);
        // The generation must match as well as the index, so an entry left by a destroyed row is
        // not taken for a new row with the same index.
        const bool isHidden = found != hidden_.end() && found->second.first == row.Id().generation;
        if (!inside && !isHidden) {
            std::vector<engine::Ref<engine::Behaviour>> parts;
            // Only parts that are enabled now are remembered, so showing the row again does not
            // switch on something that was off before. The row object itself stays active.
            for (auto* image : row.GetComponentsInChildren<engine::Image>())
                if (image->Enabled()) parts.emplace_back(image);
            for (auto* label : row.GetComponentsInChildren<engine::Label>())
                if (label->Enabled()) parts.emplace_back(label);
            for (auto& part : parts) part->SetEnabled(false);
            hidden_[row.Id().index] = {row.Id().generation, std::move(parts)};
        } else if (inside && isHidden) {
            for (auto& part : found->second.second)
                if (engine::Behaviour* b = part.Get()) b->SetEnabled(true);
            hidden_.erase(found);
        }
    }
}

// Scales the height only; the width stays as authored. Rival rows also get a scaled removal line:
// at growth 1.5 it is -315 - 1.98 x 150 = -612, so a row sliding to row -2 (-615) is removed while
// one ending at row -1 (-465) is not.
void UResultLeaderboard::Grow(engine::GameObject& row) const {
    if (!fitted_) return;
    if (auto* rect = row.GetComponent<engine::RectTransform>()) rect->sizeDelta.y *= growth_;
    // Two rows below the first: where the unfitted layout's fixed line falls.
    if (auto* section = row.GetComponent<UResultLeaderboardSection>())
        section->destroyY = startYPos - 1.98f * sectionYOffset;
}

void UResultLeaderboard::ActivateAnimation() {
    for (auto& section : resultLeaderboardSections)
        if (UResultLeaderboardSection* s = section.Get()) s->ActivateAnimation();
    if (UResultLeaderboardPlayerSection* player = playerResultLeaderboardSection.Get())
        player->ActivateAnimation();
}

void UResultLeaderboard::ClearLeaderboard() {
    hidden_.clear();
    const auto& children = GetTransform().Children();
    // Goes backwards so that index i - 1 stays valid even if Destroy takes the child out of the
    // list at once.
    for (size_t i = children.size(); i > 0; --i) engine::Destroy(children[i - 1]->GetGameObject());
    resultLeaderboardSections.clear();
    playerResultLeaderboardSection = nullptr;
}

// The player holds rank start, so rivals from that rank on are shown one place lower: with start
// 10, ranks 11 and 10 read 12 and 11. They were behind the player already, so they slide by raised
// rows and keep their number. Returns the row left for the player.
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
    // Reached when the list is empty, which takes a fall in rank: start 7 and new rank 11 ask for
    // ranks 9 to 8. The player then stands in row 0.
    if (row == 0) engine::Log::Error("Cannot create bots below player!!!");
    return row;
}

// Climbing from 10 to 7, ranks 9, 8 and 7 are overtaken. Each slides 3 + 1 rows, the extra one to
// get past the player's row, and loses a rank, so rank 7 goes from row 5 to row 1 and reads 8.
// Ranks 6 and 5 slide 3 rows and end in rows 3 and 4, just above the player in row 2.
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
    Grow(o);
    auto* player = o.GetComponent<UResultLeaderboardPlayerSection>();
    if (!player) return;
    if (engine::RectTransform* rect = player->rectTransform.Get()) rect->anchoredPosition = {0, RowY(row)};
    player->Init(start, newRank);
    playerResultLeaderboardSection = player;
}

UResultLeaderboardSection* UResultLeaderboard::SpawnLeaderboardSection(const LeaderboardPosition& position,
                                                                       float spawnYPos) {
    // A null result still uses up the caller's row number, so the rows after it keep their places.
    if (!resultLeaderboardSectionTemplate) return nullptr;
    engine::GameObject& o = engine::Instantiate(*resultLeaderboardSectionTemplate, &GetTransform());
    Grow(o);
    auto* section = o.GetComponent<UResultLeaderboardSection>();
    if (!section) return nullptr;
    if (engine::RectTransform* rect = section->rectTransform.Get()) rect->anchoredPosition = {0, spawnYPos};
    section->Init(position);
    resultLeaderboardSections.emplace_back(section);
    return section;
}
