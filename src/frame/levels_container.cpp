/*
 * Maps a one-based level number to a template and its section by walking the sections in play
 * order. Each update first checks that the catalogue can be walked, then reduces the number to at
 * most one lap of the repeating part, and finally steps through the sections. The results stay in
 * members until the next update.
 */
#include "frame/levels_container.h"

#include <climits>
#include <cstdint>

#include "engine/log.h"
#include "frame/game_manager.h"
#include "persistence/player_account.h"

int LevelsContainer::CurrentLevel() const {
    ::PlayerAccount* account = GameManager::PlayerAccount();
    if (!account) return 1;
    const int stored = account->CurrentLevel().Value();
    // An edited store may hold anything: below zero plays the first level, the top stays put.
    if (stored < 0) {
        // Read every frame: said once per value.
        static int warnedFor = 0;
        if (stored != warnedFor)
            engine::Log::Warning("the stored level " + std::to_string(stored) +
                                 " is below 0; playing from the first level");
        warnedFor = stored;
        return 1;
    }
    // Adding one to INT_MAX would be signed overflow, so it is returned as it is. Otherwise a
    // stored 0 gives level 1.
    if (stored == INT_MAX) return INT_MAX;
    return stored + 1;
}

void LevelsContainer::UpdateLevelData() {
    UpdateLevelData(CurrentLevel());
}

int LevelsContainer::NextIndex(int index) const {
    const int next = index + 1;
    return next >= static_cast<int>(levelSectionsContainers.size()) ? loopStartingFromSectionIndex : next;
}

std::string LevelsContainer::CheckWalkable() const {
    const int count = static_cast<int>(levelSectionsContainers.size());
    if (count == 0) return "the catalogue has no sections";
    if (loopStartingFromSectionIndex < 0 || loopStartingFromSectionIndex >= count)
        return "loopStartingFromSectionIndex " + std::to_string(loopStartingFromSectionIndex) +
               " is not a section index (0 to " + std::to_string(count - 1) + ")";
    // A null section has to be caught before the loop below reads its level count.
    for (const auto& section : levelSectionsContainers)
        if (!section) return "a section is missing";
    int64_t loopLevels = 0;
    for (int i = loopStartingFromSectionIndex; i < count; ++i)
        loopLevels += levelSectionsContainers[static_cast<size_t>(i)]->LevelsCount();
    if (loopLevels == 0)
        return "the sections from loopStartingFromSectionIndex " +
               std::to_string(loopStartingFromSectionIndex) +
               " on hold no level, so the catalogue cannot repeat";
    return {};
}

void LevelsContainer::UpdateLevelData(int currentLevel) {
    // The results are cleared before the check, so a broken catalogue leaves null and -1 rather
    // than the previous level's data. The requested number is recorded even then.
    updatedForLevel_ = currentLevel;
    currentLevelTemplate_ = nullptr;
    currentLevelSections_ = nullptr;
    nextLevelSections_ = nullptr;
    currentSectionsIndex_ = -1;
    if (std::string problem = CheckWalkable(); !problem.empty()) {
        engine::Log::Error("Level catalogue: " + problem + "!!!");
        return;
    }

    int64_t total = 0, loopLevels = 0;
    for (size_t i = 0; i < levelSectionsContainers.size(); ++i) {
        const int n = levelSectionsContainers[i]->LevelsCount();
        total += n;
        if (static_cast<int>(i) >= loopStartingFromSectionIndex) loopLevels += n;
    }

    // Walk the visiting order 0, 1, ..., last, loop, loop + 1, ..., last, loop, ... Whole laps of
    // the repeating part are skipped arithmetically, so a huge level number costs no more than a
    // small one; the section and position come out as the step-by-step walk gives them.
    int64_t left = currentLevel < 1 ? 1 : currentLevel;
    int index = -1;
    if (left > total) {
        // With sections of 2, 3 and 4 levels and a loop start of 1, total is 9 and loopLevels is
        // 7. Level 17 gives (17 - 9 - 1) % 7 + 1 = 1, the first level of section 1, just like
        // level 10. The check above keeps loopLevels from being zero here.
        left = (left - total - 1) % loopLevels + 1;
        // One before the loop start, because the walk advances the index before it reads a
        // section.
        index = loopStartingFromSectionIndex - 1;
    }
    for (;;) {
        index = NextIndex(index);
        const int count = levelSectionsContainers[static_cast<size_t>(index)]->LevelsCount();
        // left is at least 1, so an empty section is passed over.
        if (left - count <= 0) break;
        left -= count;
    }

    LevelSectionsContainer& section = *levelSectionsContainers[static_cast<size_t>(index)];
    // left now lies between 1 and the section's count, so the index is in range. The call also
    // records the position within the section.
    currentLevelTemplate_ = section.GetLevelTemplateByIndex(static_cast<int>(left - 1));
    currentLevelSections_ = &section;
    currentSectionsIndex_ = index;
    // This may be the current section again when the loop holds just one. The raw pointers do not
    // own their sections; the vector does.
    nextLevelSections_ = levelSectionsContainers[static_cast<size_t>(NextIndex(index))].get();
}
