/*
 * Keeps the amount in a plain int, so a write cannot be refused.
 */
#include "persistence/currency.h"

Currency::Currency(int defaultValue) : BaseCurrency<int>(defaultValue, defaultValue) {}

int Currency::CurrentAmount() const {
    return currencyAmount;
}

void Currency::SetCurrentAmount(int value) {
    currencyAmount = value;
}
