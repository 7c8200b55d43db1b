/*
 * Recolours and retitles the results screens after a lost match. Awake subscribes Apply to the
 * level-end UI event, and Apply leaves the authored look alone after a win.
 */
#include "ui/results/u_result_look.h"

#include "engine/text_table.h"
#include "engine/ui.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"

void UResultLook::Awake() {
    if (StageManager* stage = GameManager::StageManager())
        stage->OnLevelEndUIEvent.AddListener(*this, [this](bool isVictory) { Apply(isVictory); });
}

void UResultLook::Apply(bool isVictory) {
    // Set before the early return, so IsLost is right after a win too. A later win resets only
    // this flag, not the colours or titles.
    lost_ = !isVictory;
    if (isVictory) return;  // the authored look is the winner's
    for (const auto& ref : ratingTitles)
        if (engine::Label* label = ref.Get()) {
            // The key is copied into the function, so the label's text does not depend on this
            // object.
            label->Show([key = lost.ratingTitle] { return engine::Tr(key); });
            label->color = lost.titleColor;
        }
    for (const auto& ref : performanceTitles)
        if (engine::Label* label = ref.Get()) {
            label->Show([key = lost.performanceTitle] { return engine::Tr(key); });
            label->color = lost.titleColor;
        }
    for (const auto& ref : backdrops)
        if (engine::Image* image = ref.Get()) image->color = lost.backdrop;
    // Hidden by colour, not by deactivating: their bounces and picks carry on unseen.
    for (const auto& ref : winOnly)
        if (engine::Image* image = ref.Get()) image->color.a = 0;
}
