// One section of the level catalogue: its levels in play order and the feature flags that switch
// parts of the game on or off for all of them.
#pragma once

#include <string>
#include <vector>

#include "engine/world.h"

class LevelSectionsContainer {
public:
    std::string name;  // the section's asset name, used in messages

    bool IsEnabledShop = true;
    bool IsEnabledGameLeaderboard = true;
    bool IsEnabledStagesUI = true;
    std::string sectionsIcon;  // image name
    bool IsTutorialLevels = false;
    bool IsEnabledFreePowerForEnemyIfPlayerLeads = true;
    bool IsEnabledDangerZone = true;
    bool IsEnabledPlayerArrow = false;

    // Position of the level being played within this section; set when the level is chosen.
    int CurrentSectionIndex() const { return currentSectionIndex_; }
    int LevelsCount() const { return static_cast<int>(levelObjs_.size()); }

    // The template at `index`, recorded as CurrentSectionIndex; null (and an error in the log) when
    // the index is outside the section.
    engine::TemplateRef GetLevelTemplateByIndex(int index);

    void SetLevelTemplates(std::vector<engine::TemplateRef> levels) { levelObjs_ = std::move(levels); }

private:
    int currentSectionIndex_ = 0;
    std::vector<engine::TemplateRef> levelObjs_;
};
