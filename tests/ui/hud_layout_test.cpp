// The match HUD's authored layout: the shipped file, and the faults it refuses.
#include <gtest/gtest.h>

#include <string>

#include "content/gameplay_hud.h"
#include "engine/data_error.h"
#include "engine/text_table.h"
#include "support/temp_dir.h"

namespace {

// Checks the HUD layout loader from two sides. One test compares the shipped data field by field
// with a default-constructed HudLayout, so an edit to either has to be made in both. The other
// assembles small JSON documents, writes each as ui/hud.json in a temporary directory and expects
// LoadHudLayout to refuse it with a message naming the file and the field. Rects are compared
// through this helper, whose EXPECT checks let one run report every field that differs, each
// tagged with the rect's name.
void ExpectSameRect(const RectLayout& a, const RectLayout& b, const char* what) {
    EXPECT_EQ(a.anchorMin, b.anchorMin) << what;
    EXPECT_EQ(a.anchorMax, b.anchorMax) << what;
    EXPECT_EQ(a.pos, b.pos) << what;
    EXPECT_EQ(a.size, b.size) << what;
    EXPECT_EQ(a.pivot, b.pivot) << what;
}

// Scenes built without the file (tests, tools) look like the game.
TEST(HudLayout, TheShippedFileIsTheBuiltInLayout) {
    engine::Assets assets(engine::Assets::Locate(THRONG_SOURCE_DATA_DIR));
    const HudLayout file = LoadHudLayout(assets);
    const HudLayout built;
    ExpectSameRect(file.levelNumber, built.levelNumber, "levelNumber");
    ExpectSameRect(file.zoneTimer, built.zoneTimer, "zoneTimer");
    ExpectSameRect(file.pauseButton, built.pauseButton, "pauseButton");
    EXPECT_EQ(file.levelNumberText.fontSize, built.levelNumberText.fontSize);
    // A hex colour such as those in the JSON below holds 8 bits a channel, so rounding shifts a
    // value by up to 0.5/255, about 0.002. The tolerance of 0.003 accepts that but not a full step
    // of 1/255, about 0.0039.
    EXPECT_NEAR(file.levelNumberText.color.r, built.levelNumberText.color.r, 0.003f);
    // The entries hold references into file and built, so both must outlive the table.
    const struct {
        const HudCounterLayout& file;
        const HudCounterLayout& built;
        const char* what;
    } counters[] = {{file.kills, built.kills, "kills"},
                    {file.money, built.money, "money"},
                    {file.rating, built.rating, "rating"}};
    for (const auto& c : counters) {
        ExpectSameRect(c.file.rect, c.built.rect, c.what);
        EXPECT_EQ(c.file.text.fontSize, c.built.text.fontSize) << c.what;
        EXPECT_NEAR(c.file.text.color.g, c.built.text.color.g, 0.003f) << c.what;
        EXPECT_EQ(c.file.text.align, c.built.text.align) << c.what;
    }
    EXPECT_NEAR(file.counterBackdrop.b, built.counterBackdrop.b, 0.003f);
    EXPECT_NEAR(file.counterBackdrop.a, built.counterBackdrop.a, 0.003f);
    EXPECT_EQ(file.counterTextInset, built.counterTextInset);
    EXPECT_EQ(file.markerTopInset, built.markerTopInset);
    EXPECT_EQ(file.markerBottomInset, built.markerBottomInset);
    EXPECT_EQ(file.markerSideInset, built.markerSideInset);
    ExpectSameRect(file.eliminated, built.eliminated, "eliminated");
    EXPECT_EQ(file.eliminatedText.fontSize, built.eliminatedText.fontSize);
    EXPECT_NEAR(file.eliminatedBackdrop.r, built.eliminatedBackdrop.r, 0.003f);
    // Text keys: the crowd's wording names the bot.
    EXPECT_NE(engine::Texts().Get(file.eliminatedByCrowd).find("{name}"), std::string::npos);
    EXPECT_TRUE(engine::Texts().Has(file.eliminatedByCrowd)) << file.eliminatedByCrowd;
    EXPECT_TRUE(engine::Texts().Has(file.eliminatedAlone)) << file.eliminatedAlone;
}

TEST(HudLayout, FaultsNameTheFileAndTheField) {
    const std::string rect = R"({"anchor": [0.5, 1], "size": [10, 10]})";
    const std::string level = R"({"rect": )" + rect + R"(, "text": {"fontSize": 40}})";
    const std::string counter = R"({"rect": )" + rect + R"(, "text": {"fontSize": 52}})";
    const std::string goodCounters = R"({"backdrop": "#1A2238", "textInset": 40, "kills": )" + counter +
                                     R"(, "money": )" + counter + R"(, "rating": )" + counter + "}";
    const std::string eliminated =
        R"(, "eliminated": {"rect": )" + rect +
        R"(, "text": {"fontSize": 60}, "backdrop": "#8C1420", "byCrowd": "BY {name}", "alone": "OUT"})";
    // Builds a whole document around the part under test. Empty counters select the good ones, and
    // extra is pasted just before the closing brace, so it has to start with its own comma.
    auto file = [&](const std::string& markers, const std::string& extra = "",
                    const std::string& counters = "") {
        return R"({"levelNumber": )" + level + R"(, "zoneTimer": )" + rect + R"(, "pauseButton": )" + rect +
               R"(, "counters": )" + (counters.empty() ? goodCounters : counters) + R"(, "markers": )" +
               markers + eliminated + extra + "}";
    };
    const std::string goodMarkers = R"({"topInset": 500, "bottomInset": 180, "sideInset": 16})";
    // Each fragment is the dotted path the message must contain. The last two cases also leave out
    // kills, money and rating, so they pass only if the backdrop and the inset are refused before
    // the missing counters are.
    const struct {
        std::string json;
        const char* fragment;
    } cases[] = {
        {file(R"({"topInset": -1, "bottomInset": 180, "sideInset": 16})"), "markers.topInset"},
        {file(R"({"topInset": 500, "bottomInset": 180})"), "markers.sideInset"},
        {file(goodMarkers, R"(, "extra": 1)"), "extra"},
        {R"({"levelNumber": )" + level + "}", "zoneTimer"},
        {file(goodMarkers, "", R"({"backdrop": "#1A2238", "textInset": 40, "kills": )" + counter + "}"),
         "counters.money"},
        {file(goodMarkers, "", R"({"backdrop": "dark", "textInset": 40})"), "counters.backdrop"},
        {file(goodMarkers, "", R"({"backdrop": "#1A2238", "textInset": -5})"), "counters.textInset"},
    };
    for (const auto& c : cases) {
        test_support::TempDir dir;
        dir.Write("ui/hud.json", c.json);
        // Stays empty when nothing is thrown, so a document that loads by mistake fails both
        // searches below.
        std::string message;
        try {
            LoadHudLayout(engine::Assets(dir.Path()));
        } catch (const engine::DataError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find("ui/hud.json"), std::string::npos) << c.json << " -> " << message;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << c.json << " -> " << message;
    }
    // The same builder with good parts must load. Otherwise a mistake in the shared JSON could be
    // what the cases above were refused for.
    test_support::TempDir dir;
    dir.Write("ui/hud.json", file(goodMarkers));
    EXPECT_EQ(LoadHudLayout(engine::Assets(dir.Path())).markerTopInset, 500);
}

}  // namespace
