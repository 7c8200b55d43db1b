// The player's persistent state. The keys below are the save format: every later version reads them.
//
// Settings store: CurrentLevel (int, 0), IsEnabledRenderScale (bool, true), IsEnabledAds (bool,
// true), Rating (int, 0), Money (int, 0). Created with the object; nothing is read until first use.
// Save file: CurrentPlayerColor (Blue), PlayerColors ([current colour]), CurrentPlayerSkin (Soldier),
// PlayerSkinNames ([current skin]). Loaded in that order in Awake, because each owned list defaults
// to the current value just loaded.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "crowd/color_scheme_name.h"
#include "crowd/skin_name.h"
#include "persistence/base_player_account.h"
#include "persistence/saved_currency.h"

class PlayerAccount : public BasePlayerAccount {
public:
    static constexpr const char* kCurrentLevelKey = "CurrentLevel";
    static constexpr const char* kIsEnabledRenderScaleKey = "IsEnabledRenderScale";
    static constexpr const char* kIsEnabledAdsKey = "IsEnabledAds";
    static constexpr const char* kRatingKey = "Rating";
    static constexpr const char* kMoneyKey = "Money";
    static constexpr const char* kCurrentPlayerColorKey = "CurrentPlayerColor";
    static constexpr const char* kPlayerColorsKey = "PlayerColors";
    static constexpr const char* kCurrentPlayerSkinKey = "CurrentPlayerSkin";
    static constexpr const char* kPlayerSkinNamesKey = "PlayerSkinNames";

    // What a stored colour or skin this version does not know plays as (the save keeps its value).
    static constexpr ColorSchemeName kDefaultPlayerColor = ColorSchemeName::Blue;
    static constexpr SkinName kDefaultPlayerSkin = SkinName::Soldier;

    PlayerAccount();
    ~PlayerAccount() override;

    StoredIntValue& CurrentLevel() { return currentLevel_; }
    StoredBoolValue& IsEnabledRenderScale() { return isEnabledRenderScale_; }
    StoredBoolValue& IsEnabledAds() { return isEnabledAds_; }
    SavedCurrency& Rating() { return rating_; }
    SavedCurrency& Money() { return money_; }
    // The save-file members exist from Awake on; asked for earlier, they are loaded then, in the
    // same order, rather than being missing.
    StoredEnumValue<ColorSchemeName>& CurrentPlayerColor();
    StoredEnumValues<ColorSchemeName>& AvailablePlayerColors();
    StoredEnumValue<SkinName>& CurrentPlayerSkin();
    StoredEnumValues<SkinName>& AvailablePlayerSkinNames();

    // Logs the warning the first time this account is given it: a stored value the game cannot use
    // is read at every stage, and the player needs to hear of it once a session.
    void WarnOnce(const std::string& message);

protected:
    void Awake() override;

private:
    void LoadSaveFileMembers();

    StoredIntValue currentLevel_;
    StoredBoolValue isEnabledRenderScale_;
    StoredBoolValue isEnabledAds_;
    SavedCurrency rating_;
    SavedCurrency money_;
    std::unique_ptr<StoredEnumValue<ColorSchemeName>> currentPlayerColor_;
    std::unique_ptr<StoredEnumValues<ColorSchemeName>> availablePlayerColors_;
    std::unique_ptr<StoredEnumValue<SkinName>> currentPlayerSkin_;
    std::unique_ptr<StoredEnumValues<SkinName>> availablePlayerSkinNames_;
    std::set<std::string> warned_;
};
