/*
 * Fills a four-row table from the match registry's power ranking, with one row reserved for the
 * player and the rest shared out among the leading bots. Awake records the authored row positions
 * as slots, Start launches the repeating task, and each Refresh places the player first, then bots
 * that already own a row, then newcomers in the rows left over. The slot positions must be read
 * before the first Refresh, because refreshing moves the very rows they are read from. The
 * level-end listener stops the task, which leaves the rows as they last stood.
 */
#include "ui/hud/u_game_leaderboard.h"

#include <algorithm>

#include "arena/enemy.h"
#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/level_sections_container.h"
#include "frame/levels_container.h"
#include "frame/stage_manager.h"
#include "ui/hud/u_game_leaderboard_section.h"

namespace {

bool LeaderboardEnabledHere() {
    const GameConfig* config = GameManager::GameConfig();
    if (!config || !config->levelContainerAsset) return true;  // no catalogue: nothing says no
    const LevelSectionsContainer* section = config->levelContainerAsset->CurrentLevelSections();
    return !section || section->IsEnabledGameLeaderboard;
}

}  // namespace

UGameLeaderboardSection* UGameLeaderboard::PlayerSection() const { return uSections[kPlayerRow].Get(); }

void UGameLeaderboard::Awake() {
    if (!LeaderboardEnabledHere()) {
        engine::Destroy(GetGameObject());
        return;
    }
    stageProgressManager_ = GameManager::StageProgressManager();
    if (StageManager* stage = GameManager::StageManager())
        stage->OnLevelEndEvent.AddListener(*this, [this](bool) { StopAllTasks(); });  // frozen from now on
    // A row without a rect leaves its slot at the zero position, and any row later sent to that
    // slot would land there.
    for (int i = 0; i < kRowCount; ++i) {
        UGameLeaderboardSection* row = uSections[i].Get();
        engine::RectTransform* rect = row ? row->RectTransform() : nullptr;
        if (rect) sectionPositions_[i] = rect->anchoredPosition;
    }
}

void UGameLeaderboard::Start() {
    if (GetGameObject().IsDestroying()) return;  // removed at creation; goes at the end of this frame
    // A level that already ended before the first frame has nothing left to show.
    if (StageManager* stage = GameManager::StageManager(); stage && stage->isLevelEnded()) return;
    // The player is looked up once here, while the ranking is fetched anew on each refresh.
    if (StageProgressManager* registry = stageProgressManager_.Get()) player_ = registry->Player();
    StartTask(ProcessUpdatingLeaderboard());
}

// The loop has no exit of its own and runs until StopAllTasks ends it. Refreshing before the wait
// fills the table without an initial delay.
engine::Task UGameLeaderboard::ProcessUpdatingLeaderboard() {
    for (;;) {
        Refresh();
        co_await engine::WaitForSeconds(kRefreshSeconds);
    }
}

std::vector<Enemy*> UGameLeaderboard::GetEnemyLeaders(const std::vector<Enemy*>& sortedEnemies, int playerPlace) {
    // Places count from zero, so a playerPlace of 0 to 2 puts the player among the top three and
    // leaves two slots for bots; from 3 on, bots take three.
    const size_t wanted = playerPlace > 2 ? 3 : 2;
    const size_t n = std::min(wanted, sortedEnemies.size());
    return {sortedEnemies.begin(), sortedEnemies.begin() + static_cast<std::ptrdiff_t>(n)};
}

void UGameLeaderboard::TryUpdateAndRemoveNotChangedSections(const std::vector<Enemy*>& enemyLeaders,
                                                            std::vector<Enemy*>& enemyLeadersTemp,
                                                            std::vector<UGameLeaderboardSection*>& currentSections,
                                                            int playerPlace) {
    // Walking backwards lets a matched row be erased without shifting the rows still to be
    // visited.
    for (size_t r = currentSections.size(); r-- > 0;) {
        UGameLeaderboardSection* row = currentSections[r];
        CharacterBase* shown = row->CurrentCharacter();
        if (!shown) continue;
        auto pending = std::find_if(enemyLeadersTemp.begin(), enemyLeadersTemp.end(),
                                    [shown](Enemy* e) { return static_cast<CharacterBase*>(e) == shown; });
        if (pending == enemyLeadersTemp.end()) continue;
        Enemy* bot = *pending;
        // The rank comes from the full leader list, since the pending list shrinks with each match
        // and its indices stop matching the ranking. With the player at place 1, leader 0 gets
        // slot 0 and leader 1 gets slot 2.
        const auto index = std::find(enemyLeaders.begin(), enemyLeaders.end(), bot) - enemyLeaders.begin();
        const int slot = LeaderSlot(static_cast<int>(index), playerPlace);
        row->UpdateSection(slot, sectionPositions_[slot], *bot);
        enemyLeadersTemp.erase(pending);
        currentSections.erase(currentSections.begin() + static_cast<std::ptrdiff_t>(r));
    }
}

void UGameLeaderboard::Refresh() {
    StageProgressManager* registry = stageProgressManager_.Get();
    if (!registry) return;
    const std::vector<Enemy*> sorted = registry->GetSortedEnemiesByPower();
    const int playerPlace = registry->GetPlayerPlace(sorted);

    if (UGameLeaderboardSection* playerRow = PlayerSection()) {
        // The text keeps the true place while the position is capped at the last slot: place 6
        // reads as 7 but stands in slot 3.
        if (Player* player = player_.Get())
            playerRow->UpdateSection(playerPlace, sectionPositions_[std::min(playerPlace, kPlayerRow)], *player);
        else
            playerRow->Deactivate();  // the player's crowd is gone: no row to show for it
    }

    const std::vector<Enemy*> leaders = GetEnemyLeaders(sorted, playerPlace);
    std::vector<Enemy*> pending = leaders;
    std::vector<UGameLeaderboardSection*> freeRows;
    for (int i = 0; i < kPlayerRow; ++i)
        if (UGameLeaderboardSection* row = uSections[i].Get()) freeRows.push_back(row);

    // Matched rows and bots leave both lists here, so the loop below pairs only unclaimed rows
    // with bots that have none.
    TryUpdateAndRemoveNotChangedSections(leaders, pending, freeRows, playerPlace);

    for (UGameLeaderboardSection* row : freeRows) {
        // With the player in the top three there are only two leaders for three bot rows, so one
        // row ends up hidden here.
        if (pending.empty()) {
            row->Deactivate();
            continue;
        }
        Enemy* bot = pending.front();
        const auto index = std::find(leaders.begin(), leaders.end(), bot) - leaders.begin();
        const int slot = LeaderSlot(static_cast<int>(index), playerPlace);
        row->UpdateSection(slot, sectionPositions_[slot], *bot);
        pending.erase(pending.begin());
    }
}
