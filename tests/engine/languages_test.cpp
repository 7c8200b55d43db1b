// The shipped language files: each reads without a warning, gives every English text with the
// same placeholders, and every counted text in each form its language uses.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets.h"
#include "engine/languages.h"
#include "engine/log.h"

namespace {

// The English table is the reference for the other languages: ParseLanguage takes it as an
// argument, and both tests look up their keys in it.
engine::TextTable ShippedEnglish(const engine::Assets& assets) {
    return engine::TextTable::ParseEnglish(assets.ReadBytes("i18n/en.json"), "data/i18n/en.json");
}

// Tells whether a key ends in a plural form and, if so, puts the part before it into base:
// "coins.few" gives "coins". The size check demands a non-empty base, so a bare ".one" is not
// counted. On false, base is left as it was.
bool IsCounted(const std::string& key, std::string& base) {
    for (const char* form : {".one", ".few", ".many", ".other"}) {
        const std::string f = form;
        if (key.size() > f.size() && key.compare(key.size() - f.size(), f.size(), f) == 0) {
            base = key.substr(0, key.size() - f.size());
            return true;
        }
    }
    return false;
}

TEST(ShippedLanguages, EveryLanguageHasEveryTextWithTheSamePlaceholders) {
    const engine::Assets assets(engine::Assets::Locate(""));
    const engine::TextTable en = ShippedEnglish(assets);
    EXPECT_EQ(engine::Languages().size(), 10u);
    for (const engine::LanguageInfo& language : engine::Languages()) {
        if (std::string(language.code) == "en") continue;
        SCOPED_TRACE(language.code);
        const std::string rel = std::string("i18n/") + language.code + ".json";
        // The raw JSON is read beside the parsed table so that Has answers for the file itself,
        // whatever the table returns for an absent key.
        const engine::JsonReader file = assets.LoadJson(rel);
        // Has to exist before ParseLanguage runs, or its warnings would not be captured.
        engine::LogCapture log;
        const engine::TextTable table = engine::TextTable::ParseLanguage(
            assets.ReadBytes(rel), engine::Assets::DisplayName(rel), language.code, en);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        for (const auto& [key, english] : en.Entries()) {
            std::string base;
            // Counted texts are left to the loop below, because the set of forms differs between
            // languages.
            if (IsCounted(key, base)) continue;
            ASSERT_TRUE(file.Has(key)) << key;
            EXPECT_EQ(engine::TextTable::Placeholders(table.Get(key)),
                      engine::TextTable::Placeholders(english))
                << key << ": " << table.Get(key);
            EXPECT_NE(table.Get(key), "") << key;
        }
        for (const auto& [key, english] : en.Entries()) {
            std::string base;
            // Going by the ".other" entry alone visits each counted text once and makes its
            // English placeholders the measure for every form of the language.
            if (!IsCounted(key, base) || key != base + ".other") continue;
            for (engine::PluralForm form : engine::PluralFormsOf(language.code)) {
                const std::string formKey = base + "." + engine::PluralFormName(form);
                ASSERT_TRUE(file.Has(formKey)) << formKey;
                EXPECT_EQ(engine::TextTable::Placeholders(table.Get(formKey)),
                          engine::TextTable::Placeholders(english))
                    << formKey;
            }
        }
    }
}

TEST(ShippedLanguages, TheLayoutsNameOnlyEnglishKeys) {
    const engine::Assets assets(engine::Assets::Locate(""));
    const engine::TextTable en = ShippedEnglish(assets);
    const engine::JsonReader results = assets.LoadJson("ui/results.json");
    int labels = 0;
    for (const auto& [name, element] : results.Node()["layout"].items()) {
        if (!element.contains("label")) continue;
        ++labels;
        EXPECT_TRUE(en.Has(element["label"].get<std::string>())) << name;
    }
    // A lower bound keeps the test from passing when the loop found no labels to check.
    EXPECT_GE(labels, 10);
    const engine::JsonReader shop = assets.LoadJson("ui/shop.json");
    for (const auto& [name, upgrade] : shop.Node()["upgrades"].items())
        EXPECT_TRUE(en.Has(upgrade["title"].get<std::string>())) << name;
}

}  // namespace
