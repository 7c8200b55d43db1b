// One row of the live leaderboard: "#<place> <name>", moved between the table's slots. A hidden row
// keeps the character it showed, so a bot that drops out and comes back finds its old row again.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine
class CharacterBase;

class UGameLeaderboardSection : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rootObj;         // the visible part; hidden when the row is unused
    engine::Ref<engine::Label> characterText;        // the row's text
    engine::Ref<engine::RectTransform> rectTransform;  // the row's own rect, moved between slots
    float changingPositionDuration = 0.5f;

    CharacterBase* CurrentCharacter() const { return currentCharacter_.Get(); }
    engine::RectTransform* RectTransform() const { return rectTransform.Get(); }

    // Shows `character` at the zero-based `place`, moving the row to `targetPos`.
    void UpdateSection(int place, engine::Vector2 targetPos, CharacterBase& character);
    void Deactivate();

    static std::string RowText(int place, const std::string& name);

private:
    // True when the row was hidden and has just been shown.
    bool Activate();

    engine::Ref<CharacterBase> currentCharacter_;
    engine::Tween slide_;  // the running slide, if any
    engine::Vector2 slideTarget_{};
};
