// A currency held in memory only.
#pragma once

#include "persistence/base_currency.h"

class Currency final : public BaseCurrency<int> {
public:
    explicit Currency(int defaultValue);
    int CurrentAmount() const override;

protected:
    void SetCurrentAmount(int value) override;
};
