// data/ui/shop.json: the game's own file loads, and each kind of fault is one message naming the
// file and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data_error.h"
#include "persistence/saved_int_variable.h"
#include "support/temp_dir.h"
#include "ui/shop/shop_data.h"

namespace {

using Json = nlohmann::ordered_json;

// Builds each faulty file from the shipped one: the real shop.json is parsed, breakIt changes it
// in memory, and the result is written to a temporary directory that serves as the data root. A
// case thus differs from a valid file by its own edit and nothing else, so the message it yields
// can be put down to that edit.
std::string LoadError(const std::function<void(Json&)>& breakIt) {
    test_support::TempDir dir;
    std::ifstream in(std::string(THRONG_SOURCE_DATA_DIR) + "/ui/shop.json");
    Json j = Json::parse(in);
    breakIt(j);
    dir.Write("ui/shop.json", j.dump(2));
    try {
        LoadShopData(engine::Assets(dir.Path()));
    } catch (const engine::DataError& e) {
        return e.what();
    }
    // Reached when no DataError was thrown. The text begins like none of the expected messages, so
    // a fault that loads without complaint fails its case and says so in the output.
    return "(loaded)";
}

TEST(ShopData, TheGamesOwnFileLoadsWithAllThreeUpgradesEveryColourAndEverySkin) {
    auto shop = LoadShopData(engine::Assets(THRONG_SOURCE_DATA_DIR));
    EXPECT_EQ(shop->colors.size(), 9u);
    EXPECT_EQ(shop->skins.size(), 5u);
    // A price is the start price plus the stored level times the price per level, so these two
    // numbers give 10, 40, 70 and 100 for stored levels 0 to 3. The upgrade shop tests count on
    // that series.
    EXPECT_EQ(shop->speed.startPrice, 10);
    EXPECT_EQ(shop->speed.pricePerLevel, 30);
    EXPECT_FLOAT_EQ(shop->speed.perLevel, 0.02f);
    EXPECT_FLOAT_EQ(shop->radius.perLevel, 0.02f);
    EXPECT_FLOAT_EQ(shop->start.perLevel, 1.0f);
    EXPECT_EQ(shop->rewardPower, 10);
}

TEST(ShopData, FaultsAreRejectedWithTheirFileAndField) {
    struct Case {
        const char* name;
        std::function<void(Json&)> breakIt;
        const char* message;
    };
    // Messages that end in a colon and a space leave the reason open and pin down just the file
    // and field. The misspelt rect is added beside the correct one, which stays, so the extra key
    // is the fault and not a missing rect.
    const Case cases[] = {
        {"negative colour price", [](Json& j) { j["colors"][2]["price"] = -5; },
         "data/ui/shop.json: colors[2].price: "},
        {"negative upgrade price", [](Json& j) { j["upgrades"]["radius"]["startPrice"] = -1; },
         "data/ui/shop.json: upgrades.radius.startPrice: "},
        {"unknown colour", [](Json& j) { j["colors"][0]["name"] = "Pink"; },
         "data/ui/shop.json: colors[0].name: unknown name 'Pink'"},
        {"unknown skin", [](Json& j) { j["skins"][1]["name"] = "Robot"; },
         "data/ui/shop.json: skins[1].name: unknown name 'Robot'"},
        {"colour listed twice", [](Json& j) { j["colors"][1]["name"] = "Blue"; },
         "data/ui/shop.json: colors[1].name: listed twice"},
        {"duplicate storage key",
         [](Json& j) { j["upgrades"]["start"]["storageKey"] = j["upgrades"]["speed"]["storageKey"]; },
         "data/ui/shop.json: upgrades.start.storageKey: used by another upgrade or by the account"},
        {"storage key of the account", [](Json& j) { j["upgrades"]["speed"]["storageKey"] = "Money"; },
         "data/ui/shop.json: upgrades.speed.storageKey: used by another upgrade or by the account"},
        {"misspelt layout rect",
         [](Json& j) { j["layout"]["rects"]["itemButon"] = j["layout"]["rects"]["itemButton"]; },
         "data/ui/shop.json: layout.rects.itemButon: not a part of the screen"},
        {"missing upgrade", [](Json& j) { j["upgrades"].erase("radius"); },
         "data/ui/shop.json: upgrades.radius: "},
        {"missing layout rect", [](Json& j) { j["layout"]["rects"].erase("itemButton"); },
         "data/ui/shop.json: layout.rects.itemButton: missing"},
        {"unknown section icon", [](Json& j) { j["sectionIcons"]["icons/section_meadow"] = "desert"; },
         "data/ui/shop.json: sectionIcons.icons/section_meadow: unknown icon 'desert'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = LoadError(c.breakIt);
        // Searching backwards from position 0 can match at the very start or not at all, so 0
        // means that the error begins with the expected text.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

}  // namespace
