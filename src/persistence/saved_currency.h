// A currency kept in the settings store: every read of the amount is a read of the store, so the
// change event always carries what is stored. A missing key is written with the default on first read.
#pragma once

#include <string>

#include "persistence/base_currency.h"
#include "persistence/base_player_account.h"

class SavedCurrency final : public BaseCurrency<BasePlayerAccount::StoredIntValue> {
public:
    SavedCurrency(std::string keyName, int defaultValue);
    int CurrentAmount() const override;

protected:
    void SetCurrentAmount(int value) override;
};
