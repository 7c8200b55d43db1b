// The level catalogue: sections in play order; after the last section play continues from
// loopStartingFromSectionIndex, forever. UpdateLevelData turns the stored level number into the
// level to play, its section and the section after it; the results hold for the whole stage.
//
// The loader guarantees what the walk needs: loopStartingFromSectionIndex names a section, and the
// sections from it on hold at least one level. A catalogue built by hand that breaks this yields no
// level (and an error) instead of looping forever.
#pragma once

#include <memory>
#include <vector>

#include "engine/world.h"
#include "frame/level_sections_container.h"

class LevelsContainer {
public:
    std::vector<std::shared_ptr<LevelSectionsContainer>> levelSectionsContainers;
    int loopStartingFromSectionIndex = 1;

    // The one-based number of the level to play: the account's stored CurrentLevel plus one
    // (level 1 when there is no account yet or the stored value is below zero).
    int CurrentLevel() const;

    // Computes the current template, the current section and the next section for CurrentLevel().
    void UpdateLevelData();
    // The same for a given one-based level number.
    void UpdateLevelData(int currentLevel);
    // The level the data was last updated for; -1 before the first update. A stage's scene is
    // built with the previous one's data (a replay puts it back).
    int UpdatedForLevel() const { return updatedForLevel_; }

    const engine::TemplateRef& CurrentLevelTemplate() const { return currentLevelTemplate_; }
    LevelSectionsContainer* CurrentLevelSections() const { return currentLevelSections_; }
    LevelSectionsContainer* NextLevelSections() const { return nextLevelSections_; }
    // Position of CurrentLevelSections() in levelSectionsContainers; -1 until computed.
    int CurrentLevelSectionsIndex() const { return currentSectionsIndex_; }

    // Empty when the walk can run; otherwise what is wrong (for the loader's message).
    std::string CheckWalkable() const;

private:
    int NextIndex(int index) const;

    engine::TemplateRef currentLevelTemplate_;
    LevelSectionsContainer* currentLevelSections_ = nullptr;
    LevelSectionsContainer* nextLevelSections_ = nullptr;
    int currentSectionsIndex_ = -1;
    int updatedForLevel_ = -1;
};
