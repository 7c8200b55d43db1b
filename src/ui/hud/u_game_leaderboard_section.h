// One row of the live leaderboard: "#<place> <name>", moved between the table's slots. A hidden row
// keeps the character it showed, so a bot that drops out and comes back finds its old row again.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace engine {
class Image;
class Label;
class RectTransform;
}  // namespace engine
class CharacterBase;

class UGameLeaderboardSection : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rootObj;           // the visible part; hidden when the row is unused
    engine::Ref<engine::Image> background;             // the row's backdrop, faded in after a move
    engine::Ref<engine::Label> characterText;          // the row's text
    engine::Ref<engine::RectTransform> rectTransform;  // the row's own rect, moved between slots
    // A row that changes slot jumps there and fades in over this time. Sliding would make two rows
    // that swap places run through each other.
    float changingPositionDuration = 0.3f;
    static constexpr float kFadeFrom = 0.25f;

    CharacterBase* CurrentCharacter() const { return currentCharacter_.Get(); }
    engine::RectTransform* RectTransform() const { return rectTransform.Get(); }

    // Shows `character` at the zero-based `place`, moving the row to `targetPos`.
    void UpdateSection(int place, engine::Vector2 targetPos, CharacterBase& character);
    void Deactivate();
    // How far the row's fade-in has come: 1 at rest.
    float Opacity() const { return opacity_; }

    static std::string RowText(int place, const std::string& name);

private:
    // True when the row was hidden and has just been shown.
    bool Activate();
    void SetOpacity(float t);
    void ReadAuthoredAlphas();  // once, before the first fade touches them

    engine::Ref<CharacterBase> currentCharacter_;
    engine::Tween fade_;         // the running fade-in, if any
    float backgroundAlpha_ = 1;  // the authored alphas, reached at the end of a fade
    float textAlpha_ = 1;
    float opacity_ = 1;
    bool alphasRead_ = false;
};
