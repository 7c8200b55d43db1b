/*
 * Steps an integer in the settings store by reading it, changing it by one and writing it back
 * through SetValue, which then tells the listeners. No copy is held here, so each step starts from
 * what the store gives.
 */
#include "persistence/saved_int_variable.h"

#include <climits>

#include "engine/log.h"
#include "persistence/player_prefs_x.h"

SavedIntVariable::SavedIntVariable(std::string savingKeyName) : savingKeyName_(std::move(savingKeyName)) {}

// This form has no default to write, so reading a missing key leaves it missing.
int SavedIntVariable::GetCurrentValue() const {
    return PentarcLib::PlayerPrefsX::GetInt(savingKeyName_);
}

void SavedIntVariable::IncrementValue() {
    int current = GetCurrentValue();
    // Adding one to INT_MAX would be signed overflow, which is undefined, so the step stops here
    // with no write and no event.
    if (current == INT_MAX) {
        engine::Log::Warning("saved variable '" + savingKeyName_ +
                             "' is at its largest value; not incremented");
        return;
    }
    SetValue(current + 1);
}

void SavedIntVariable::DecrementValue() {
    int current = GetCurrentValue();
    if (current == INT_MIN) {
        engine::Log::Warning("saved variable '" + savingKeyName_ +
                             "' is at its smallest value; not decremented");
        return;
    }
    SetValue(current - 1);
}

void SavedIntVariable::SetValue(int newValue) {
    PentarcLib::PlayerPrefsX::SetInt(savingKeyName_, newValue);
    onVariableChangedEvent_.Invoke(newValue);
}
