/*
 * Shows one currency of the player account on a label: Awake subscribes to its changes, OnEnable
 * shows the current amount again, and both paths end in Show; the subclasses only choose the
 * currency.
 */
#include "ui/hud/u_currency_text.h"

#include "engine/number_format.h"
#include "engine/ui.h"
#include "frame/game_manager.h"
#include "persistence/player_account.h"

void UCurrencyText::Awake() {
    if (!text) text = GetGameObject().GetComponent<engine::Label>();
    if (PlayerAccount* account = GameManager::PlayerAccount())
        Currency(*account).OnCurrencyAmountChangedEvent().AddListener(
            *this, [this](int current, int previous, int delta) { UpdateText(current, previous, delta); });
}

void UCurrencyText::OnEnable() {
    if (PlayerAccount* account = GameManager::PlayerAccount()) Show(Currency(*account).CurrentAmount());
}

void UCurrencyText::UpdateText(int current, int /*previous*/, int /*delta*/) { Show(current); }

void UCurrencyText::Show(int amount) {
    // The function holds its own copies of prefix and amount, so running it later does not read
    // this object.
    if (engine::Label* label = text.Get())
        label->Show([p = prefix, amount] { return p + engine::FormatHud(amount); });
}

SavedCurrency& UCurrencyMoney::Currency(PlayerAccount& account) const { return account.Money(); }
SavedCurrency& UCurrencyRating::Currency(PlayerAccount& account) const { return account.Rating(); }
