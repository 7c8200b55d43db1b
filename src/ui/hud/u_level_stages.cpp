/*
 * Fills the stage strip once, at creation, from the level catalogue in the game configuration. The
 * current section decides the first icon, the marker colours and how many markers stay visible.
 * The section after it supplies only the second icon.
 */
#include "ui/hud/u_level_stages.h"

#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"

void ULevelStages::Awake() {
    const GameConfig* config = GameManager::GameConfig();
    LevelsContainer* catalogue = config ? config->levelContainerAsset.get() : nullptr;
    const LevelSectionsContainer* current = catalogue ? catalogue->CurrentLevelSections() : nullptr;
    // A missing configuration or catalogue ends here too, so below this point catalogue is not
    // null.
    if (!current || !current->IsEnabledStagesUI) {
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    const LevelSectionsContainer* next = catalogue->NextLevelSections();
    if (iconSprite) {
        if (engine::Image* img = firstIconImg.Get()) img->sprite = iconSprite(current->sectionsIcon);
        if (engine::Image* img = secondIconImg.Get())
            img->sprite = iconSprite(next ? next->sectionsIcon : current->sectionsIcon);
    }
    const int index = current->CurrentSectionIndex();
    // With 3 levels, index 1 and 5 markers: 0 turns green, 1 yellow, 2 keeps its own colour, 3 and
    // 4 are hidden.
    for (size_t k = 0; k < levelStageImgs.size(); ++k) {
        engine::Image* img = levelStageImgs[k].Get();
        if (!img) continue;
        const int i = static_cast<int>(k);
        if (i < index)
            img->color = kPassedColor;
        else if (i == index)
            img->color = kCurrentColor;
        // A section shorter than the strip: the markers past its end are not levels.
        img->GetGameObject().SetActive(i < current->LevelsCount());
    }
}
