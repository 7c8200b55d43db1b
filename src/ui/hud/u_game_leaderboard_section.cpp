#include "ui/hud/u_game_leaderboard_section.h"

#include "arena/character_base.h"
#include "engine/text_table.h"
#include "engine/tween.h"
#include "engine/ui.h"

std::string UGameLeaderboardSection::RowText(int place, const std::string& name) {
    return engine::Tr("hud.leaderboard_row",
                      {{"place", std::to_string(static_cast<long long>(place) + 1)}, {"name", name}});
}

void UGameLeaderboardSection::ReadAuthoredAlphas() {
    if (alphasRead_) return;
    alphasRead_ = true;
    if (auto* image = background.Get()) backgroundAlpha_ = image->color.a;
    if (auto* label = characterText.Get()) textAlpha_ = label->color.a;
}

void UGameLeaderboardSection::UpdateSection(int place, engine::Vector2 targetPos, CharacterBase& character) {
    ReadAuthoredAlphas();
    currentCharacter_ = &character;
    if (auto* label = characterText.Get()) {
        std::string text = RowText(place, character.CharacterName());
        if (label->text != text) label->text = std::move(text);  // a kept row is only moved
    }
    engine::RectTransform* rect = rectTransform.Get();
    const bool shownNow = Activate();
    if (!rect || rect->anchoredPosition == targetPos) return;
    // Every row of a refresh is placed in the same call and the slots never overlap, so jumping
    // keeps the rows apart in every frame; the fade says which rows moved.
    rect->anchoredPosition = targetPos;
    if (shownNow) return;
    // Never from nothing, so a row that keeps trading places flickers less; unscaled, so a pause
    // does not leave it half faded.
    fade_.Kill();
    SetOpacity(kFadeFrom);
    fade_ = engine::Tweens()
                .Value(
                    kFadeFrom, 1, changingPositionDuration, [this](float t) { SetOpacity(t); },
                    GetGameObject().Id())
                .SetUnscaled();
}

void UGameLeaderboardSection::Deactivate() {
    if (auto* root = rootObj.Get()) root->SetActive(false);
}

bool UGameLeaderboardSection::Activate() {
    engine::GameObject* root = rootObj.Get();
    if (!root || root->ActiveSelf()) return false;
    fade_.Kill();
    SetOpacity(1);  // a row that appears stands at its slot at once
    root->SetActive(true);
    return true;
}

void UGameLeaderboardSection::SetOpacity(float t) {
    opacity_ = t;
    if (auto* image = background.Get()) image->color.a = backgroundAlpha_ * t;
    if (auto* label = characterText.Get()) label->color.a = textAlpha_ * t;
}
