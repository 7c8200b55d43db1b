// The integer pool that is a crowd's real power, with its change events.
//
// Value stays in [0, INT_MAX]: a gain that would pass INT_MAX saturates (the events report the
// amount actually added), and negative amounts are refused, so no caller can overflow it.
#pragma once

#include "engine/event.h"

class Health {
public:
    explicit Health(int health);
    Health(const Health&) = delete;
    Health& operator=(const Health&) = delete;

    int Value() const { return value_; }
    bool IsDead() const { return isDead_; }

    engine::Event<int>& OnDamagedEvent() { return onDamaged_; }
    engine::Event<int>& OnRegeneratedEvent() { return onRegenerated_; }
    engine::Event<>& OnDestroyedEvent() { return onDestroyed_; }
    // (new value, previous value, change)
    engine::Event<int, int, int>& OnChangedValueEvent() { return onChangedValue_; }

    // True when this call destroyed the health.
    bool Damage(int amount);
    void Regenerate(int amount);
    void Destroy();

private:
    void ChangeValue(int amount);

    int value_;
    bool isDead_ = false;
    engine::Event<int> onDamaged_;
    engine::Event<int> onRegenerated_;
    engine::Event<> onDestroyed_;
    engine::Event<int, int, int> onChangedValue_;
};
