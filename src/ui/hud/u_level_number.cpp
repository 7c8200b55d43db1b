/*
 * Sets the label on its own object to the account's current level, once at creation; without a
 * label or an account it leaves everything as it was.
 */
#include "ui/hud/u_level_number.h"

#include <climits>
#include <string>

#include "engine/number_format.h"
#include "engine/text_table.h"
#include "engine/ui.h"
#include "frame/game_manager.h"
#include "persistence/player_account.h"

void ULevelNumber::Awake() {
    auto* txt = GetGameObject().GetComponent<engine::Label>();
    PlayerAccount* account = GameManager::PlayerAccount();
    if (!txt || !account) return;
    int stored = account->CurrentLevel().Value();
    // Widened before adding: a stored 2147483647 shows 2147483648 instead of overflowing.
    long long shown = static_cast<long long>(stored < 0 ? 0 : stored) + 1;  // stored is zero-based
    txt->Show([shown] { return engine::Tr("hud.level", {{"level", engine::FormatInteger(shown)}}); });
}
