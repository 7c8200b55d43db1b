// The money and rating counters of the HUD: a label that shows a currency of the player account in
// full digits (1000, never "1K"), following every change and refreshed whenever it is shown again.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace engine {
class Label;
}  // namespace engine
class PlayerAccount;
class SavedCurrency;

class UCurrencyText : public engine::Behaviour {
public:
    engine::Ref<engine::Label> text;  // authored: the label on this object
    std::string prefix;              // authored: drawn before the amount, e.g. an icon tag

    // Shows `current`; the arguments are those of the currency's change event.
    void UpdateText(int current, int previous, int delta);

protected:
    void Awake() override;
    void OnEnable() override;
    virtual SavedCurrency& Currency(PlayerAccount& account) const = 0;

private:
    void Show(int amount);
};

class UCurrencyMoney : public UCurrencyText {
protected:
    SavedCurrency& Currency(PlayerAccount& account) const override;
};

class UCurrencyRating : public UCurrencyText {
protected:
    SavedCurrency& Currency(PlayerAccount& account) const override;
};
