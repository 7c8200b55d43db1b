/*
 * Clearing the store directly is enough: each StoredValue reads it again on every access.
 */
#include "persistence/base_player_account.h"

void BasePlayerAccount::ResetAll() {
    engine::Storage::Settings().DeleteAll();
}
