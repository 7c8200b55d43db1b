#include "persistence/player_account.h"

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
    if (currentPlayerColor_) return;
    currentPlayerColor_ =
        std::make_unique<StoredEnumValue<ColorSchemeName>>(kCurrentPlayerColorKey, ColorSchemeName::Blue);
    availablePlayerColors_ =
        std::make_unique<StoredEnumValues<ColorSchemeName>>(kPlayerColorsKey, currentPlayerColor_->Value());
    currentPlayerSkin_ =
        std::make_unique<StoredEnumValue<SkinName>>(kCurrentPlayerSkinKey, SkinName::Soldier);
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
