// The developer cheat menu ("CheatScene"): jump to a level, add money and rating, switch adverts,
// reset the save (asks first), a dark or light panel ("IsCheatMenuDarkModeOn", dark unless
// stored otherwise), and play. Its buttons are children found by name (see BuildCheatScene).
#pragma once

#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

class CheatMenu : public engine::Behaviour {
public:
    static constexpr const char* kDarkModeKey = "IsCheatMenuDarkModeOn";
    static constexpr int kMoneyStep = 1000;
    static constexpr int kRatingStep = 100;

    static bool IsDarkMode();  // the stored switch; true (and written) when missing

    // The actions the buttons run (also reachable from tests).
    void ChangeLevel(int delta);
    void AddMoney();
    void AddRating();
    void ToggleAds();
    void ToggleDarkMode();
    void AskReset();
    void AnswerReset(bool yes);
    void Play();

protected:
    void Start() override;

private:
    void Bind(const char* button, void (CheatMenu::*action)());
    void Refresh();
    engine::Label* FindLabel(const char* name) const;

    engine::Ref<engine::GameObject> confirm_;
};
