#include "crowd/health.h"

#include <climits>

// A negative start would let a later Damage of a negative amount wrap; start at 0 instead.
Health::Health(int health) : value_(health < 0 ? 0 : health) {}

void Health::ChangeValue(int amount) {
    int previous = value_;
    value_ = previous + amount;
    onChangedValue_.Invoke(value_, previous, amount);
}

void Health::Regenerate(int amount) {
    if (isDead_ || amount < 0) return;
    if (amount > INT_MAX - value_) amount = INT_MAX - value_;  // saturate
    ChangeValue(amount);
    onRegenerated_.Invoke(amount);
}

bool Health::Damage(int amount) {
    if (isDead_ || amount < 0) return false;
    if (amount >= value_) {
        Destroy();
        return true;
    }
    ChangeValue(-amount);
    onDamaged_.Invoke(amount);
    return false;
}

void Health::Destroy() {
    if (isDead_) return;
    ChangeValue(-value_);
    isDead_ = true;
    onDestroyed_.Invoke();
}
