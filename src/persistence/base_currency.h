// An integer amount with add / withdraw rules and an event (current, previous, delta) after every
// change. T is where the amount lives: an int in memory (Currency) or a stored value (SavedCurrency).
//
// Arithmetic never overflows: an Add past the int range stops at the largest amount (refused, with no
// event, when the amount is there already), and the delta of a forced change saturates at the int range.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "engine/event.h"
#include "engine/log.h"

template <typename T>
class BaseCurrency {
public:
    virtual ~BaseCurrency() = default;
    BaseCurrency(const BaseCurrency&) = delete;
    BaseCurrency& operator=(const BaseCurrency&) = delete;

    engine::Event<int, int, int>& OnCurrencyAmountChangedEvent() { return onCurrencyAmountChangedEvent_; }

    virtual int CurrentAmount() const = 0;

    // False, with no change and no event, for amount <= 0 or an amount already at INT_MAX; a total
    // past the int range stops at INT_MAX.
    virtual bool Add(int amount) {
        if (amount <= 0) return false;
        return UpdateCurrentAmount(amount);
    }
    // False, with no change and no event, for amount <= 0 or when the amount would go below 0.
    virtual bool TryWithdraw(int amount) {
        if (amount <= 0) return false;
        return UpdateCurrentAmount(-amount);  // amount > 0, so -amount cannot overflow
    }
    // No checks: zero and negative amounts are accepted.
    virtual void ForceSetNewValue(int newValue) {
        int previous = CurrentAmount();
        SetCurrentAmount(newValue);
        int current = CurrentAmount();
        onCurrencyAmountChangedEvent_.Invoke(current, previous, Delta(current, previous));
    }

    // For amounts that count up on screen: StoreQuietly writes the end amount once, with no event;
    // Show then reports each amount on the way there to the listeners (the screen), writing nothing.
    void StoreQuietly(int newValue) { SetCurrentAmount(newValue); }
    void Show(int shown, int previous) {
        onCurrencyAmountChangedEvent_.Invoke(shown, previous, Delta(shown, previous));
    }

protected:
    // defaultValue is for the subclass; the base only creates the event.
    BaseCurrency(int /*defaultValue*/, T amount) : currencyAmount(std::move(amount)) {}

    virtual void SetCurrentAmount(int value) = 0;

    virtual bool UpdateCurrentAmount(int amount) {
        const int previous = CurrentAmount();
        const int64_t target = static_cast<int64_t>(previous) + amount;
        if (target < 0) return false;
        // Saturates: an amount already at the top stays there, with no change and no event.
        const int next = target > INT_MAX ? INT_MAX : static_cast<int>(target);
        if (next == previous) return false;
        SetCurrentAmount(next);
        const int current = CurrentAmount();
        // The store refused the write (the reason is in the log): nothing changed, so no success.
        if (current != next) return false;
        onCurrencyAmountChangedEvent_.Invoke(current, previous, Delta(current, previous));
        return true;
    }

    static int Delta(int current, int previous) {
        int64_t d = static_cast<int64_t>(current) - previous;
        if (d > INT_MAX) return INT_MAX;
        if (d < INT_MIN) return INT_MIN;
        return static_cast<int>(d);
    }

    T currencyAmount;

private:
    engine::Event<int, int, int> onCurrencyAmountChangedEvent_;
};
