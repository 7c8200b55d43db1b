/*
 * Checks the lookups of colour schemes and skins, the authored data files and the messages with
 * which broken data is refused. The lookup tests fill containers in memory and compare the
 * captured error log. The loading tests go through LoadGameConfig and LoadSkins and then inspect
 * the result, down to instantiated member prefabs. The rejection tests feed small JSON texts to
 * ReadSkins and ReadCharacterColorSchemes and expect an engine::DataError whose text starts with
 * the file name and the path of the faulty entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/level_builder.h"
#include "crowd/character_color_scheme.h"
#include "crowd/characters_inside_container.h"
#include "crowd/crowd_data_loader.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_config_loader.h"

namespace {

TEST(ColorSchemes, LookupsTakeTheFirstSchemeAndReportMissingOnes) {
    CharacterColorSchemeContainer c;
    // Two schemes share one name, with different materials and pointer colours, so the checks
    // below show which entry a lookup takes. In each entry the material's colour comes before the
    // pointer colour.
    c.characterColorSchemes.push_back({ColorSchemeName::Green, {"first", {0, 1, 0, 1}}, {0, 0.5f, 0, 1}});
    c.characterColorSchemes.push_back({ColorSchemeName::Green, {"second", {0, 0.8f, 0, 1}}, {0, 0.4f, 0, 1}});
    engine::LogCapture log;
    EXPECT_EQ(c.GetColorScheme(ColorSchemeName::Green), &c.characterColorSchemes[0]);
    EXPECT_EQ(c.GetTargetMaterial(ColorSchemeName::Green)->name, "first");
    // GetTargetColor gives the pointer colour (green 0.5), not the material's colour (green 1).
    EXPECT_EQ(c.GetTargetColor(ColorSchemeName::Green), (engine::Color{0, 0.5f, 0, 1}));
    EXPECT_EQ(c.GetColorScheme(ColorSchemeName::Purple), nullptr);
    EXPECT_TRUE(log.Errors().empty());  // GetColorScheme says nothing

    // A missing scheme gives a null material but plain white as a colour, and both lookups log an
    // error. The capture still holds the first line when the second is added, so the two are
    // compared together, in call order.
    EXPECT_EQ(c.GetTargetMaterial(ColorSchemeName::Purple), nullptr);
    EXPECT_EQ(c.GetTargetColor(ColorSchemeName::DarkBlue), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Cannot find target material!!! - Purple",
                                                      "Cannot find target color!!! - DarkBlue"}));
}

// A colour or skin number from a newer save has no name: the error line shows the number.
TEST(ColorSchemes, LookupOfAnUnnamedValueReportsItsNumber) {
    CharacterColorSchemeContainer c;
    CharactersInsideContainersData skins;
    engine::LogCapture log;
    // The casts produce values outside the named ones, which a lookup has to survive: it returns
    // the same fallbacks as for a missing scheme.
    EXPECT_EQ(c.GetTargetMaterial(static_cast<ColorSchemeName>(12)), nullptr);
    EXPECT_EQ(c.GetTargetColor(static_cast<ColorSchemeName>(-1)), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(skins.GetTargetContainer(static_cast<SkinName>(9)), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Cannot find target material!!! - 12",
                                                      "Cannot find target color!!! - -1",
                                                      "Cannot find target skin name: 9"}));
}

TEST(Skins, TargetAndRandomContainers) {
    engine::World world;
    CharactersInsideContainersData data;
    engine::LogCapture log;
    EXPECT_EQ(data.GetRandomContainer(), nullptr);  // empty list: no index to draw
    for (SkinName s : {SkinName::Zombie, SkinName::Venom, SkinName::Zombie}) {
        auto c = std::make_shared<Velmora::CharactersInsideContainer>();
        c->skinName = s;
        data.charactersInsideContainers.push_back(c);
    }
    EXPECT_EQ(data.GetTargetContainer(SkinName::Zombie), data.charactersInsideContainers[0]);
    EXPECT_EQ(data.GetTargetContainer(SkinName::BanBan), nullptr);
    // The capture was already running when the empty list was asked for a random container, so
    // this single line also shows that the empty draw logs no error.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Cannot find target skin name: BanBan"});
    std::set<const Velmora::CharactersInsideContainer*> seen;
    // The set holds pointers, so the two Zombie containers count separately and 3 means that each
    // entry was drawn. With even odds, 200 draws miss some entry with a chance of about 3 x
    // (2/3)^200, practically nil.
    for (int i = 0; i < 200; ++i) seen.insert(data.GetRandomContainer().get());
    EXPECT_EQ(seen.size(), 3u);
}

TEST(CrowdData, AuthoredFilesLoad) {
    engine::World world;
    engine::Assets assets(engine::Assets::Locate(THRONG_SOURCE_DATA_DIR));
    // The schemes the game reads: the file game_config.json names.
    const auto config = LoadGameConfig(assets, &LoadLevelTemplate);
    const auto& schemes = config->additionalAssetsContainer.characterColorSchemeContainer;
    ASSERT_NE(schemes, nullptr);
    // Nine entries, together with a hit for each of the nine values below, leave no room for a
    // duplicate name.
    ASSERT_EQ(schemes->characterColorSchemes.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        auto name = static_cast<ColorSchemeName>(i);
        SCOPED_TRACE(ToString(name));
        ASSERT_NE(schemes->GetColorScheme(name), nullptr);
    }
    // Any two crowds must be told apart at a glance: member colours and pointer colours differ clearly.
    auto distance = [](engine::Color a, engine::Color b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    };
    const auto& all = schemes->characterColorSchemes;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            SCOPED_TRACE(std::string(ToString(all[i].schemeName)) + " vs " + ToString(all[j].schemeName));
            EXPECT_GT(distance(all[i].characterMaterial.color, all[j].characterMaterial.color), 0.25f);
            EXPECT_GT(distance(all[i].indicatorPointerColor, all[j].indicatorPointerColor), 0.25f);
        }

    auto skins = LoadSkins(assets);
    ASSERT_EQ(skins->charactersInsideContainers.size(), 5u);
    // Indexed by the numeric value of SkinName, so the order here must follow the enum and not the
    // order of skins in the file.
    const std::vector<std::string> models{"ranger", "sprout", "shade", "tumble", "lanky"};
    for (int i = 0; i < 5; ++i) {
        auto name = static_cast<SkinName>(i);
        SCOPED_TRACE(ToString(name));
        auto skin = skins->GetTargetContainer(name);
        ASSERT_NE(skin, nullptr);
        std::vector<int> hps;
        // Starting from zero also demands a positive scale from the first tier.
        float lastScale = 0;
        int gear = 0;
        for (const auto& t : skin->charactersInside) {
            hps.push_back(t.HP());
            // The look is checked on a real instance, since the renderer sits on the prefab's
            // object or below it.
            engine::GameObject& o = world.Instantiate(*t.Prefab());
            auto* renderer = o.GetComponentInChildren<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            // Each skin its own model; each tier shows one more of the model's tier parts.
            EXPECT_EQ(renderer->mesh, models[static_cast<size_t>(i)]);
            // Gear must equal the tier's index: 0 for the first template, 4 for the fifth.
            EXPECT_EQ(renderer->gear, gear++);
            EXPECT_EQ(renderer->variant, ToString(name));
            float scale = renderer->GetTransform().LocalScale().x;
            EXPECT_GT(scale, lastScale);  // bigger members look bigger
            lastScale = scale;
        }
        // Each tier is five times the one before, well within the loader's rule of at least
        // double.
        EXPECT_EQ(hps, (std::vector<int>{1, 5, 25, 125, 625}));
    }
}

TEST(CrowdData, BrokenSkinsAreRejectedWithAClearMessage) {
    engine::World world;
    struct Case {
        const char* templates;
        const char* message;
    };
    // Each list breaks one rule first: no template, a first HP other than 1, equal HPs, falling
    // HPs, and growth below double (after 5 at least 10 is needed, so 9 fails). The drop from 5 to
    // 3 must be reported as not increasing, so that rule is tested before the doubling rule.
    const Case cases[] = {
        {"[]",
         "data/crowd/skins.json: charactersInsideContainers[0].charactersInside: a skin needs at least one "
         "member template"},
        {R"([{"hp": 2, "scale": 1}, {"hp": 4, "scale": 1}])",
         "data/crowd/skins.json: charactersInsideContainers[0].charactersInside[0].hp: the first member "
         "template "
         "must have HP 1, not 2"},
        {R"([{"hp": 1, "scale": 1}, {"hp": 5, "scale": 1}, {"hp": 5, "scale": 1}])",
         "data/crowd/skins.json: charactersInsideContainers[0].charactersInside[2].hp: HP must increase from "
         "template to template (5 after 5)"},
        {R"([{"hp": 1, "scale": 1}, {"hp": 5, "scale": 1}, {"hp": 3, "scale": 1}])",
         "data/crowd/skins.json: charactersInsideContainers[0].charactersInside[2].hp: HP must increase from "
         "template to template (3 after 5)"},
        {R"([{"hp": 1, "scale": 1}, {"hp": 5, "scale": 1}, {"hp": 9, "scale": 1}])",
         "data/crowd/skins.json: charactersInsideContainers[0].charactersInside[2].hp: HP must be at least "
         "twice "
         "the HP before it (9 after 5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templates);
        // The list is wrapped in an otherwise complete skin, so that the templates are the fault
        // reported.
        std::string text =
            std::string(
                R"({"charactersInsideContainers": [{"skinName": "Venom", "displayName": "shop.skin_shade", )") +
            R"("charactersInside": )" + c.templates + "}]}";
        try {
            ReadSkins(engine::JsonReader::Parse(text, "data/crowd/skins.json"));
            // Reached when the reader throws nothing. ADD_FAILURE does not end the test, so the
            // remaining cases still run; an exception of another type is not caught here and fails
            // the test.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(CrowdData, UnknownNamesAreRejected) {
    engine::World world;
    // The shop's name for a skin is data too: a skin without one is refused.
    for (const char* displayName : {"", R"("displayName": "", )"}) {
        try {
            ReadSkins(engine::JsonReader::Parse(
                std::string(R"({"charactersInsideContainers": [{"skinName": "Venom", )") + displayName +
                    R"("charactersInside": [{"hp": 1, "scale": 1}]}]})",
                "data/crowd/skins.json"));
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // Searches for the path alone, which leaves the rest of the message free to differ
            // between the two cases.
            EXPECT_NE(std::string(e.what()).find("charactersInsideContainers[0].displayName"),
                      std::string::npos)
                << e.what();
        }
    }
    try {
        ReadSkins(engine::JsonReader::Parse(
            R"({"charactersInsideContainers": [{"skinName": "Ninja", "charactersInside": [{"hp": 1, "scale": 1}]}]})",
            "data/crowd/skins.json"));
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        // This skin has no displayName either, yet the message must name skinName: the skin's name
        // is checked before its display name.
        EXPECT_EQ(std::string(e.what()),
                  "data/crowd/skins.json: charactersInsideContainers[0].skinName: unknown skin \"Ninja\"");
    }
    try {
        ReadCharacterColorSchemes(engine::JsonReader::Parse(
            R"({"characterColorSchemes": [{"schemeName": "Pink", "characterMaterial": {"name": "m", "color": "#ffffff"},
                "indicatorPointerColor": "#ffffff"}]})",
            "data/crowd/color_schemes.json"));
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "data/crowd/color_schemes.json: characterColorSchemes[0].schemeName: unknown colour \"Pink\"");
    }
}

}  // namespace
