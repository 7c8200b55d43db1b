/*
 * Turns the shop's JSON table into one ShopData, checking each section as it reads it, so that a
 * bad table stops the load instead of reaching the screen. LoadShopData goes through the sections
 * in order and leaves the repeated shapes to the helpers above it: upgrades, priced items and
 * named layout parts. The three name lists are the contract between table and screen: the loader
 * accepts exactly those names, and the lookups in ShopData fall back to a default for others.
 */
#include "ui/shop/shop_data.h"

#include <algorithm>
#include <set>
#include <utility>

#include "crowd/crowd_data_loader.h"
#include "persistence/player_account.h"
#include "persistence/saved_int_variable.h"
#include "persistence/stored_ranges.h"
#include "ui/shop/shop_sprites.h"

namespace {

// The caller sets the ceiling of perLevel, since the field has two meanings: at most 10 for the
// speed and radius multipliers, up to 1000000 for the start power.
ShopUpgradeData ReadUpgrade(const engine::JsonReader& r, float perLevelMax) {
    ShopUpgradeData u;
    u.upgradeName = r.String("upgradeName");
    if (u.upgradeName.empty()) r.FailField("upgradeName", "expected a name");
    u.title = r.String("title");
    const std::string key = r.String("storageKey");
    if (key.empty()) r.FailField("storageKey", "expected a key");
    u.level = std::make_shared<SavedIntVariable>(key);
    u.startPrice = r.Int("startPrice", 1);
    u.pricePerLevel = r.Int("pricePerLevel", 0);
    u.perLevel = r.Float("perLevel", 0, perLevelMax);
    u.maxLevel = r.IntOr("maxLevel", kDefaultMaxUpgradeLevel, 1, 1000000);
    r.Finish();
    // Needs the final maxLevel, so it follows the read: a table without one registers 0 to 50.
    StoredRanges::Set(key, {0, u.maxLevel});
    return u;
}

// One reader serves both colours and skins: parse turns a name into its enum value, or into an
// empty result for an unknown name. The items keep the order of the table.
template <class Parse>
std::vector<ShopItemPrice> ReadItems(const engine::JsonReader& root, const char* key, Parse parse) {
    std::vector<ShopItemPrice> items;
    std::set<int> seen;
    for (const engine::JsonReader& e : root.Array(key)) {
        engine::JsonReader nameField = e.Field("name");
        auto value = parse(nameField.AsString());
        if (!value) nameField.Fail("unknown name '" + nameField.AsString() + "'");
        const int number = static_cast<int>(*value);
        // Compared by number and not by text, so two spellings that parse to the same value would
        // also count as a repeat.
        if (!seen.insert(number).second) nameField.Fail("listed twice");
        items.push_back({number, e.Int("price", 1)});
        e.Finish();
    }
    if (items.empty()) root.FailField(key, "expected at least one item");
    return items;
}

int SectionSprite(const engine::JsonReader& f) {
    const std::string name = f.AsString();
    if (name == "tutorial") return sprites::kShopSectionTutorial;
    if (name == "meadow") return sprites::kShopSectionMeadow;
    if (name == "canyon") return sprites::kShopSectionCanyon;
    f.Fail("unknown icon '" + name + "' (tutorial, meadow or canyon)");
    // Gives the function a value on every path; a known name has returned before the failure
    // above.
    return sprites::kCircle;
}

// Checks the names in both directions: the first loop refuses a name that is not required, the
// second a required name that is absent. The map returned therefore holds exactly the required
// names. A table with "hintTxt" for "hintText" already fails in the first loop.
template <class T, class Read>
std::map<std::string, T> ReadNamed(const engine::JsonReader& layout, const char* key,
                                   const std::vector<std::string>& required, Read read) {
    engine::JsonReader group = layout.Object(key);
    std::map<std::string, T> out;
    for (const std::string& name : group.Keys()) {
        // A misspelt name would be silently unused.
        if (std::find(required.begin(), required.end(), name) == required.end())
            group.FailField(name, "not a part of the screen");
        out[name] = read(group.Field(name));
    }
    for (const std::string& name : required)
        if (!out.count(name)) group.FailField(name, "missing");
    return out;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. A name added here must also be added under "rects" in the table, or loading fails.
const std::vector<std::string>& ShopLayoutRectNames() {
    static const std::vector<std::string> names = {
        "levelNumber",     "stageStrip",      "stageIconFirst", "stageIconSecond",
        "stageMarkers",    "money",           "hint",           "hintTrack",
        "hintHand",        "hintText",        "startReward",    "startRewardIcon",
        "startRewardText", "startRewardPlay", "upgradesPanel",  "upgradeSpeed",
        "upgradeRadius",   "upgradeStart",    "upgradeIconBg",  "upgradeIcon",
        "upgradeTitle",    "upgradeLevel",    "upgradeCost",    "openShopButton",
        "openShopIcon",    "openShopText",    "openShopBadge",  "visualPanel",
        "tabSkins",        "tabColors",       "backButton",     "backIcon",
        "itemGrid",        "itemButton",      "itemFrame",      "itemPicture",
        "itemPrice",       "itemLock",        "itemName"};
    return names;
}

// Text names are separate from rect names even where they look alike: the price text is
// "upgradePrice" here, while the rect and colour lists have "upgradeCost".
const std::vector<std::string>& ShopLayoutTextNames() {
    static const std::vector<std::string> names = {
        "levelNumber",  "money",    "hint", "startReward", "upgradeTitle", "upgradeLevel",
        "upgradePrice", "openShop", "tab",  "itemPrice",   "itemName"};
    return names;
}

// These are the colours inside "layout"; the top-level "colors" section is the list of priced
// colour schemes.
const std::vector<std::string>& ShopLayoutColorNames() {
    static const std::vector<std::string> names = {
        "panel",       "moneyBg",     "upgradeIconBg", "upgradeCost",   "openShop",        "badge",
        "startReward", "tabActiveBg", "tabInactiveBg", "tabActiveText", "tabInactiveText", "itemBg",
        "frame",       "back",        "stageMarker",   "stageStripBg",  "hintTrack",       "upgradeAdOffer"};
    return names;
}

const RectLayout& ShopData::Rect(const std::string& name) const {
    // Static because the function returns a reference, which must outlive the call. A found entry
    // is a reference into the map, so it is valid only as long as this ShopData.
    static const RectLayout fallback;
    auto it = rects.find(name);
    return it == rects.end() ? fallback : it->second;
}

const TextStyle& ShopData::Text(const std::string& name) const {
    static const TextStyle fallback;
    auto it = texts.find(name);
    return it == texts.end() ? fallback : it->second;
}

engine::Color ShopData::Color(const std::string& name) const {
    auto it = colorsByName.find(name);
    // Returned by value, so the opaque white fallback needs no static object.
    return it == colorsByName.end() ? engine::Color{1, 1, 1, 1} : it->second;
}

int ShopData::SectionIconSprite(const std::string& iconName) const {
    auto it = sectionIcons.find(iconName);
    return it == sectionIcons.end() ? sprites::kCircle : it->second;
}

std::shared_ptr<const ShopData> LoadShopData(const engine::Assets& assets) {
    engine::JsonReader root = assets.LoadJson(kShopFile);
    if (!root.IsObject()) root.Fail("expected an object");
    auto data = std::make_shared<ShopData>();

    engine::JsonReader upgrades = root.Object("upgrades");
    data->speed = ReadUpgrade(upgrades.Object("speed"), 10);
    data->radius = ReadUpgrade(upgrades.Object("radius"), 10);
    // Kept in a variable because the whole-number check after the read reports its error on this
    // same object.
    engine::JsonReader start = upgrades.Object("start");
    data->start = ReadUpgrade(start, 1000000);
    // The trip through int drops any fraction: 2.5 comes back as 2 and is refused, 3 comes back as
    // 3. The ceiling of 1000000 keeps the cast within int, and float holds whole numbers of that
    // size exactly.
    if (data->start.perLevel != static_cast<float>(static_cast<int>(data->start.perLevel)))
        start.FailField("perLevel", "expected a whole power per level");
    upgrades.Finish();
    // Two upgrades on one key would buy each other's levels.
    // The account's own keys are taken too: an upgrade stored on "Money" would be the money.
    std::set<std::string> keys = {PlayerAccount::kCurrentLevelKey, PlayerAccount::kIsEnabledRenderScaleKey,
                                  PlayerAccount::kIsEnabledAdsKey, PlayerAccount::kRatingKey,
                                  PlayerAccount::kMoneyKey};
    // Pairs each upgrade with its name in the table, so that the error can point at the right
    // object.
    const std::pair<const char*, const ShopUpgradeData*> all[] = {
        {"speed", &data->speed}, {"radius", &data->radius}, {"start", &data->start}};
    // An insert that finds the key already present reports false. The order decides who is blamed:
    // if radius and start share a key, the error names start.
    for (const auto& [name, u] : all)
        if (!keys.insert(u->level->SavingKeyName()).second)
            upgrades.Object(name).FailField("storageKey", "used by another upgrade or by the account");

    data->colors = ReadItems(root, "colors", ParseColorSchemeName);
    data->skins = ReadItems(root, "skins", ParseSkinName);

    engine::JsonReader reward = root.Object("startReward");
    data->rewardPower = reward.Int("rewardPower", 1);
    data->upgradeAdOffer = reward.String("upgradeAdOffer");
    if (data->upgradeAdOffer.empty()) reward.FailField("upgradeAdOffer", "expected a non-empty text");
    reward.Finish();

    engine::JsonReader icons = root.Object("sectionIcons");
    // The keys here are free, unlike the layout names: a new icon name needs no change in code,
    // but its value must be one that SectionSprite knows.
    for (const std::string& name : icons.Keys()) data->sectionIcons[name] = SectionSprite(icons.Field(name));

    engine::JsonReader layout = root.Object("layout");
    // The three layout groups differ only in how one entry is read, so each passes its own small
    // reader to ReadNamed.
    data->rects = ReadNamed<RectLayout>(layout, "rects", ShopLayoutRectNames(),
                                        [](const engine::JsonReader& r) { return ReadRectLayout(r); });
    data->texts = ReadNamed<TextStyle>(layout, "texts", ShopLayoutTextNames(),
                                       [](const engine::JsonReader& r) { return ReadTextStyle(r); });
    data->colorsByName = ReadNamed<engine::Color>(layout, "colors", ShopLayoutColorNames(),
                                                  [](const engine::JsonReader& r) { return r.AsColor(); });
    data->itemColumns = layout.Int("itemColumns", 1, 10);
    data->itemStep = layout.Vec2("itemStep");
    layout.Finish();
    root.Finish();
    // The caller gets a pointer to const, which fixes the prices and the layout. The levels can
    // still change, because each upgrade holds a shared pointer to a variable that is not const.
    return data;
}
