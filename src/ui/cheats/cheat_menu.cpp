/*
 * Connects the cheat scene's buttons to changes in the player account and shows the results. Start
 * finds the buttons by name below this object and adds their listeners; a missing button is
 * skipped. Actions that change a value write it straight to the account or the preferences and
 * then call Refresh, which redraws the colours and labels from what is stored. The menu itself
 * keeps no copy of those values, only a reference to the reset confirmation.
 */
#include "ui/cheats/cheat_menu.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "persistence/player_account.h"
#include "persistence/player_prefs_x.h"

namespace {
// Depth-first search that tests the root itself before its children and returns the first match,
// so a name used twice yields the one met first. Null when nothing matches.
engine::GameObject* FindChild(engine::GameObject& root, const char* name) {
    if (root.Name() == name) return &root;
    for (engine::Transform* child : root.GetTransform().Children())
        if (engine::GameObject* found = FindChild(child->GetGameObject(), name)) return found;
    return nullptr;
}
// Every label but the buttons' own, which sit on their own colour.
void SetTextColour(engine::GameObject& root, engine::Color colour) {
    // Returning here skips the button's whole subtree, which is what protects labels placed on
    // child objects of a button.
    if (root.GetComponent<engine::Button>()) return;
    if (auto* label = root.GetComponent<engine::Label>()) label->color = colour;
    for (engine::Transform* child : root.GetTransform().Children())
        SetTextColour(child->GetGameObject(), colour);
}
}  // namespace

bool CheatMenu::IsDarkMode() {
    // The second argument is the value used when nothing is stored, so the menu starts dark.
    return PentarcLib::PlayerPrefsX::GetBool(kDarkModeKey, true);
}

void CheatMenu::Start() {
    Bind("LevelDown", nullptr);
    Bind("AddMoney", &CheatMenu::AddMoney);
    Bind("AddRating", &CheatMenu::AddRating);
    Bind("ToggleAds", &CheatMenu::ToggleAds);
    Bind("DarkMode", &CheatMenu::ToggleDarkMode);
    Bind("ResetSave", &CheatMenu::AskReset);
    Bind("Play", &CheatMenu::Play);
    // The level buttons need an argument, which Bind's plain member pointers cannot carry, so each
    // listener captures its own step.
    auto level = [this](const char* name, int delta) {
        engine::GameObject* o = FindChild(GetGameObject(), name);
        if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr)
            b->onClick.AddListener(*this, [this, delta] { ChangeLevel(delta); });
    };
    level("LevelDown", -1);
    level("LevelUp", 1);
    level("LevelUp10", 10);
    if (engine::GameObject* o = FindChild(GetGameObject(), "ResetYes"))
        if (auto* b = o->GetComponent<engine::Button>())
            b->onClick.AddListener(*this, [this] { AnswerReset(true); });
    if (engine::GameObject* o = FindChild(GetGameObject(), "ResetNo"))
        if (auto* b = o->GetComponent<engine::Button>())
            b->onClick.AddListener(*this, [this] { AnswerReset(false); });
    // Kept as a reference so that AskReset and AnswerReset need no search; the question stays
    // hidden until it is asked.
    confirm_ = FindChild(GetGameObject(), "ResetConfirm");
    if (engine::GameObject* c = confirm_.Get()) c->SetActive(false);
    Refresh();
}

void CheatMenu::Bind(const char* button, void (CheatMenu::*action)()) {
    if (!action) return;
    engine::GameObject* o = FindChild(GetGameObject(), button);
    if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr)
        b->onClick.AddListener(*this, [this, action] { (this->*action)(); });
}

engine::Label* CheatMenu::FindLabel(const char* name) const {
    engine::GameObject* o = FindChild(const_cast<engine::GameObject&>(GetGameObject()), name);
    return o ? o->GetComponent<engine::Label>() : nullptr;
}

// Steps the stored level and stops at both ends instead of wrapping. With 3 stored, a step of -10
// gives 0; with INT_MAX - 5 stored, a step of 10 gives INT_MAX.
void CheatMenu::ChangeLevel(int delta) {
    PlayerAccount* account = GameManager::PlayerAccount();
    if (!account) return;
    // The stored value counts levels passed; it stays from 0 to INT_MAX.
    const int current = std::max(account->CurrentLevel().Value(), 0);
    // The upper limit is tested by subtraction because current + delta could itself overflow.
    // Going down cannot, as current is at least 0.
    const int next =
        delta > 0 ? (current > INT_MAX - delta ? INT_MAX : current + delta) : std::max(current + delta, 0);
    account->CurrentLevel().SetValue(next);
    Refresh();
}

void CheatMenu::AddMoney() {
    if (PlayerAccount* account = GameManager::PlayerAccount()) account->Money().Add(kMoneyStep);
    Refresh();
}

void CheatMenu::AddRating() {
    if (PlayerAccount* account = GameManager::PlayerAccount()) account->Rating().Add(kRatingStep);
    Refresh();
}

void CheatMenu::ToggleAds() {
    if (PlayerAccount* account = GameManager::PlayerAccount())
        account->IsEnabledAds().SetValue(!account->IsEnabledAds().Value());
    Refresh();
}

void CheatMenu::ToggleDarkMode() {
    PentarcLib::PlayerPrefsX::SetBool(kDarkModeKey, !IsDarkMode());
    Refresh();
}

// Only shows the question; nothing is erased until AnswerReset receives a yes.
void CheatMenu::AskReset() {
    if (engine::GameObject* c = confirm_.Get()) c->SetActive(true);
}

// Either answer closes the question. Refresh follows the reset so that the labels show the
// account's new values.
void CheatMenu::AnswerReset(bool yes) {
    if (engine::GameObject* c = confirm_.Get()) c->SetActive(false);
    if (yes)
        if (PlayerAccount* account = GameManager::PlayerAccount()) account->ResetAll();
    Refresh();
}

void CheatMenu::Play() {
    GetWorld().LoadScene(StageManager::kMainSceneName);
}

// Call after every change to a shown value, since the labels do not follow the account by
// themselves. Objects that are not found are passed over.
void CheatMenu::Refresh() {
    PlayerAccount* account = GameManager::PlayerAccount();
    const bool dark = IsDarkMode();
    if (engine::GameObject* panel = FindChild(GetGameObject(), "CheatPanel"))
        if (auto* image = panel->GetComponent<engine::Image>())
            image->color =
                dark ? engine::Color{0.1f, 0.11f, 0.14f, 0.96f} : engine::Color{0.95f, 0.96f, 0.98f, 0.96f};
    const engine::Color text =
        dark ? engine::Color{0.95f, 0.96f, 0.98f, 1} : engine::Color{0.1f, 0.11f, 0.14f, 1};
    // Starts at the menu's own object, so labels outside the panel are recoloured too. The colours
    // do not depend on the account and are applied before the check for it.
    SetTextColour(GetGameObject(), text);
    if (!account) return;
    // Clamped the same way as in ChangeLevel, so a negative stored value shows as LEVEL 1. The
    // label is one above the stored count: 0 reads LEVEL 1 and 9 reads LEVEL 10, while INT_MAX is
    // shown as it is to avoid overflow.
    const int level = std::max(account->CurrentLevel().Value(), 0);
    if (engine::Label* l = FindLabel("LevelText"))
        l->text = "LEVEL " + std::to_string(level == INT_MAX ? level : level + 1);
    if (engine::Label* l = FindLabel("MoneyText"))
        l->text = "MONEY " + std::to_string(account->Money().CurrentAmount());
    if (engine::Label* l = FindLabel("RatingText"))
        l->text = "RATING " + std::to_string(account->Rating().CurrentAmount());
    if (engine::Label* l = FindLabel("AdsText"))
        l->text = account->IsEnabledAds().Value() ? "ADS: ON" : "ADS: OFF";
    if (engine::Label* l = FindLabel("DarkModeText")) l->text = dark ? "DARK MODE: ON" : "DARK MODE: OFF";
}
