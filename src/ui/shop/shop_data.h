// The authored before-match screen (data/ui/shop.json): the three upgrades with their stored
// levels and prices, the price of every colour and skin, the start reward, the section icons of
// the stage strip, and the layout (rects, text styles and colours by name).
//
//   { "upgrades": { "speed": U, "radius": U, "start": U },
//     U = { "upgradeName": "speed", "title": "SPEED", "storageKey": "UpgradeSpeedLevel",
//           "startPrice": 10, "pricePerLevel": 10, "perLevel": 0.05, "maxLevel": 50 }
//     "colors": [ { "name": "Blue", "price": 0 }, ... ], "skins": [ { "name": "Soldier", ... } ],
//     "startReward": { "rewardPower": 10 },
//     "sectionIcons": { "icons/section_meadow": "meadow", ... },
//     "layout": { "rects": { name: rect }, "texts": { name: text }, "colors": { name: colour },
//                 "itemColumns": 4, "itemStep": [250, 270] } }
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "crowd/color_scheme_name.h"
#include "crowd/skin_name.h"
#include "engine/assets.h"
#include "ui/ui_layout.h"

class SavedIntVariable;

// The top of an upgrade whose table names none.
inline constexpr int kDefaultMaxUpgradeLevel = 50;

struct ShopUpgradeData {
    std::string upgradeName;  // reported with a purchase
    std::string title;        // shown on the button
    std::shared_ptr<SavedIntVariable> level;
    int startPrice = 10;
    int pricePerLevel = 10;
    float perLevel = 0;                      // speed and radius: multiplier per level; start: power per level
    int maxLevel = kDefaultMaxUpgradeLevel;  // the last level sold; a stored level above it plays as it
};

struct ShopItemPrice {
    int value = 0;  // the enum's number
    int price = 0;
};

struct ShopData {
    ShopUpgradeData speed, radius, start;
    std::vector<ShopItemPrice> colors;  // ColorSchemeName numbers
    std::vector<ShopItemPrice> skins;   // SkinName numbers
    int rewardPower = 10;
    std::string upgradeAdOffer;               // the text key of what an upgrade card offered for an advert says on its button
    std::map<std::string, int> sectionIcons;  // section icon name -> sprite
    std::map<std::string, RectLayout> rects;
    std::map<std::string, TextStyle> texts;
    std::map<std::string, engine::Color> colorsByName;
    int itemColumns = 4;                 // item grid of the visual shop
    engine::Vector2 itemStep{250, 270};  // from one cell to the next, UI units

    // Layout lookups; the loader has checked every name the screen asks for.
    const RectLayout& Rect(const std::string& name) const;
    const TextStyle& Text(const std::string& name) const;
    engine::Color Color(const std::string& name) const;
    // The sprite of a section icon; the plain disc for a name not listed.
    int SectionIconSprite(const std::string& iconName) const;
};

inline constexpr const char* kShopFile = "ui/shop.json";

// Throws engine::DataError naming the file and field. Each upgrade's key gets its range (0 to
// maxLevel) in the stored-value range table.
std::shared_ptr<const ShopData> LoadShopData(const engine::Assets& assets);
// The names the screen builder reads from "layout"; the loader requires each of them.
const std::vector<std::string>& ShopLayoutRectNames();
const std::vector<std::string>& ShopLayoutTextNames();
const std::vector<std::string>& ShopLayoutColorNames();
