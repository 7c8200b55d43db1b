/*
 * Joins two kinds of persistent state: settings values, which are ready once constructed, and
 * save-file values, which are built on demand. Awake and the four save-file getters all go through
 * LoadSaveFileMembers, so whichever runs first does the loading and the others reuse the same
 * objects.
 */
#include "persistence/player_account.h"

#include "engine/log.h"

PlayerAccount::PlayerAccount()
    : currentLevel_(kCurrentLevelKey, 0),
      isEnabledRenderScale_(kIsEnabledRenderScaleKey, true),
      isEnabledAds_(kIsEnabledAdsKey, true),
      rating_(kRatingKey, 0),
      money_(kMoneyKey, 0) {}

PlayerAccount::~PlayerAccount() = default;

void PlayerAccount::Awake() {
    LoadSaveFileMembers();
}

void PlayerAccount::LoadSaveFileMembers() {
    // The four pointers are filled together, so the first one stands for all; returned references
    // stay valid because nothing is rebuilt.
    if (currentPlayerColor_) return;
    currentPlayerColor_ =
        std::make_unique<StoredEnumValue<ColorSchemeName>>(kCurrentPlayerColorKey, kDefaultPlayerColor);
    // Needs the current colour loaded first: with 3 stored as current and no list, the owned list
    // starts as [3].
    availablePlayerColors_ =
        std::make_unique<StoredEnumValues<ColorSchemeName>>(kPlayerColorsKey, currentPlayerColor_->Value());
    currentPlayerSkin_ =
        std::make_unique<StoredEnumValue<SkinName>>(kCurrentPlayerSkinKey, kDefaultPlayerSkin);
    availablePlayerSkinNames_ =
        std::make_unique<StoredEnumValues<SkinName>>(kPlayerSkinNamesKey, currentPlayerSkin_->Value());
}

BasePlayerAccount::StoredEnumValue<ColorSchemeName>& PlayerAccount::CurrentPlayerColor() {
    LoadSaveFileMembers();
    return *currentPlayerColor_;
}

BasePlayerAccount::StoredEnumValues<ColorSchemeName>& PlayerAccount::AvailablePlayerColors() {
    LoadSaveFileMembers();
    return *availablePlayerColors_;
}

BasePlayerAccount::StoredEnumValue<SkinName>& PlayerAccount::CurrentPlayerSkin() {
    LoadSaveFileMembers();
    return *currentPlayerSkin_;
}

BasePlayerAccount::StoredEnumValues<SkinName>& PlayerAccount::AvailablePlayerSkinNames() {
    LoadSaveFileMembers();
    return *availablePlayerSkinNames_;
}

void PlayerAccount::WarnOnce(const std::string& message) {
    // insert reports true only for a new text, so messages differing in one character are both
    // logged.
    if (warned_.insert(message).second) engine::Log::Warning(message);
}
