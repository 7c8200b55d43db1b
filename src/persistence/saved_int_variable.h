// One authored integer in the settings store (an upgrade level, say) with an event raised after
// every SetValue. A missing key reads as 0 and is not written by the read.
#pragma once

#include <string>

#include "engine/event.h"

class SavedIntVariable {
public:
    explicit SavedIntVariable(std::string savingKeyName);
    SavedIntVariable(const SavedIntVariable&) = delete;
    SavedIntVariable& operator=(const SavedIntVariable&) = delete;

    int GetCurrentValue() const;
    // Refused with a warning (no write, no event) at the ends of the int range.
    void IncrementValue();
    void DecrementValue();
    // Stores the value, then raises the event with it, also when it did not change.
    void SetValue(int newValue);

    engine::Event<int>& OnVariableChangedEvent() { return onVariableChangedEvent_; }
    const std::string& SavingKeyName() const { return savingKeyName_; }

private:
    std::string savingKeyName_;
    engine::Event<int> onVariableChangedEvent_;
};
