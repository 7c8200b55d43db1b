#include "ui/hud/u_game_leaderboard_section.h"

#include "arena/character_base.h"
#include "engine/text_table.h"
#include "engine/tween.h"
#include "engine/ui.h"

std::string UGameLeaderboardSection::RowText(int place, const std::string& name) {
    return engine::Tr("hud.leaderboard_row",
                      {{"place", std::to_string(static_cast<long long>(place) + 1)}, {"name", name}});
}

void UGameLeaderboardSection::UpdateSection(int place, engine::Vector2 targetPos, CharacterBase& character) {
    currentCharacter_ = &character;
    if (auto* label = characterText.Get()) {
        std::string text = RowText(place, character.CharacterName());
        if (label->text != text) label->text = std::move(text);  // a kept row is only moved
    }
    engine::RectTransform* rect = rectTransform.Get();
    const bool shownNow = Activate();
    if (!rect) return;
    // The table refreshes ten times a second: a slide already heading for this slot is left to
    // finish, otherwise every refresh would restart it and it would never arrive in time.
    if (!shownNow && slide_.IsActive() && slideTarget_ == targetPos) return;
    engine::Tweens().Kill(static_cast<const void*>(rect));
    if (shownNow) {
        rect->anchoredPosition = targetPos;
        return;
    }
    if (rect->anchoredPosition == targetPos) return;
    slideTarget_ = targetPos;
    slide_ = engine::Tweens().AnchoredPosition(*rect, targetPos, changingPositionDuration);
}

void UGameLeaderboardSection::Deactivate() {
    if (auto* root = rootObj.Get()) root->SetActive(false);
}

bool UGameLeaderboardSection::Activate() {
    engine::GameObject* root = rootObj.Get();
    if (!root || root->ActiveSelf()) return false;
    root->SetActive(true);
    return true;
}
