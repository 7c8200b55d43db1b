/*
 * Routes the amount through a StoredIntValue, so a refused write shows when UpdateCurrentAmount
 * reads it back and returns false.
 */
#include "persistence/saved_currency.h"

SavedCurrency::SavedCurrency(std::string keyName, int defaultValue)
    : BaseCurrency<BasePlayerAccount::StoredIntValue>(
          defaultValue, BasePlayerAccount::StoredIntValue(std::move(keyName), defaultValue)) {}

int SavedCurrency::CurrentAmount() const {
    return currencyAmount.Value();
}

void SavedCurrency::SetCurrentAmount(int value) {
    currencyAmount.SetValue(value);
}
