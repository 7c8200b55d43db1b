// The string table: English read strictly, other languages forgivingly (one warning per fault,
// English standing in), placeholders and plural forms.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data_error.h"
#include "engine/log.h"
#include "engine/text_table.h"

namespace {

using engine::PluralForm;
using engine::TextTable;

// "ad.left" is one counted text stored under two keys, one per plural form. Language files are
// checked against these keys, so a key added here must also go into the translations below, or
// they gain a "missing" warning.
const char* kEnglish = R"({
  "hud.level": "LEVEL {level}",
  "hud.nice": "NICE!",
  "ad.left.one": "{count} second left",
  "ad.left.other": "{count} seconds left"
})";

TextTable English() {
    return TextTable::ParseEnglish(kEnglish, "data/i18n/en.json");
}

// Returns the error text, or an empty string when parsing succeeds. No expected message is found
// in an empty string, so a fault that goes unnoticed fails the test.
std::string EnglishError(const std::string& text) {
    try {
        TextTable::ParseEnglish(text, "data/i18n/en.json");
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "";
}

TEST(TextTable, EnglishFaultsNameTheFileAndTheKey) {
    // Each message is looked for as a part of the error, so the trailing comma case checks only
    // the file prefix and leaves the parser's own wording open.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"a\": 1}", "data/i18n/en.json: a: expected a string"},
        {"[\"a\"]", "data/i18n/en.json: expected an object of key -> text"},
        {"{\"a\": \"x\",}", "data/i18n/en.json: "},
        {"{\"a.few\": \"x\", \"a.other\": \"y\"}",
         "data/i18n/en.json: a.few: English has no plural form 'few'"},
        {"{\"a.one\": \"x\"}", "data/i18n/en.json: a.one: a counted text needs its 'other' form too"},
    };
    for (const auto& c : cases) EXPECT_NE(EnglishError(c.text).find(c.message), std::string::npos) << c.text;
}

TEST(TextTable, FormatFillsPlaceholdersAndLeavesOtherBracesAlone) {
    const TextTable en = English();
    EXPECT_EQ(en.Format("hud.level", {{"level", "12"}}), "LEVEL 12");
    EXPECT_EQ(en.Get("hud.nice"), "NICE!");
    // An unknown key comes back as its own text instead of raising an error.
    EXPECT_EQ(en.Get("no.such.key"), "no.such.key");
    // Both {a} are filled, {b} stays because no value is given for it, and braces without a name
    // inside are plain text.
    EXPECT_EQ(TextTable::Fill("{a} {b} {a} { } {}", {{"a", "1"}}), "1 {b} 1 { } {}");
    // Names come back sorted and without repeats: b, a, b gives a, b.
    EXPECT_EQ(TextTable::Placeholders("{b} x {a} {b} {not one} {}"), (std::vector<std::string>{"a", "b"}));
    // Plural picks the form from the number and fills {count} with it, so no values are passed.
    EXPECT_EQ(en.Plural("ad.left", 1), "1 second left");
    EXPECT_EQ(en.Plural("ad.left", 0), "0 seconds left");
}

// Russian goes by the last digits: 21 is One but 11 and 111 are Many, 24 is Few but 12 is Many.
// Polish keeps One for 1 itself, so 21 is Many. The sign is ignored, so -2 counts as 2; LLONG_MIN
// ends in 08 and gives Many, though its negation doesn't fit a long long. The unknown code "xx"
// still gives One for 1.
TEST(TextTable, PluralRulesPickEachLanguagesForm) {
    const PluralForm O = PluralForm::One, F = PluralForm::Few, M = PluralForm::Many, X = PluralForm::Other;
    const struct {
        const char* code;
        long long n;
        PluralForm form;
    } cases[] = {
        {"en", 1, O},   {"en", 0, X},         {"en", 2, X},    {"de", 1, O},    {"tr", 5, X},  {"fr", 0, O},
        {"fr", 1, O},   {"fr", 2, X},         {"pt-BR", 0, O}, {"pt-BR", 2, X}, {"id", 1, X},  {"ru", 1, O},
        {"ru", 21, O},  {"ru", 11, M},        {"ru", 2, F},    {"ru", 24, F},   {"ru", 12, M}, {"ru", 5, M},
        {"ru", 111, M}, {"ru", 0, M},         {"pl", 1, O},    {"pl", 21, M},   {"pl", 22, F}, {"pl", 14, M},
        {"pl", -2, F},  {"ru", LLONG_MIN, M}, {"xx", 1, O},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::PluralFormFor(c.code, c.n), c.form) << c.code << " " << c.n;
}

struct LanguageCase {
    const char* what;
    std::string file;
    std::vector<std::string> warnings;  // parts of each expected warning, in order
    const char* key;                    // a key to read afterwards
    const char* shown;                  // its text
};

TEST(TextTable, EveryFaultOfALanguageFileIsOneWarningAndEnglishStandsIn) {
    const TextTable en = English();
    // Left without outer braces so that cases can append further entries before closing the
    // object.
    const std::string full =
        R"("hud.level": "NIVEAU {level}", "hud.nice": "SUPER !", "ad.left.one": "{count} s", )"
        R"("ad.left.other": "{count} s")";
    // A file that can't be read as an object gives one warning in all, not one more for each key
    // it lacks. A text with an unknown placeholder is refused whole, so the English text replaces
    // it.
    const LanguageCase cases[] = {
        {"complete", "{" + full + "}", {}, "hud.nice", "SUPER !"},
        {"missing key",
         R"({"hud.level": "NIVEAU {level}", "ad.left.one": "{count} s", "ad.left.other": "{count} s"})",
         {"data/i18n/fr.json: hud.nice: missing; English is shown"},
         "hud.nice",
         "NICE!"},
        {"unknown placeholder",
         R"({"hud.level": "NIVEAU {niveau}", "hud.nice": "SUPER !", "ad.left.one": "{count} s", "ad.left.other": "{count} s"})",
         {"data/i18n/fr.json: hud.level: unknown placeholder {niveau}; English is shown"},
         "hud.level",
         "LEVEL {level}"},
        {"malformed JSON", R"({"hud.nice": "SUPER !",)", {"data/i18n/fr.json: "}, "hud.nice", "NICE!"},
        {"not an object",
         R"(["SUPER"])",
         {"data/i18n/fr.json: expected an object of key -> text; English is shown instead"},
         "hud.nice",
         "NICE!"},
        {"wrong plural form",
         "{" + full + R"(, "ad.left.few": "{count} s", "ad.left.two": "{count} s"})",
         {"data/i18n/fr.json: ad.left.few: 'few' is not a plural form of fr (it uses one, other); ignored",
          "data/i18n/fr.json: ad.left.two: 'two' is not a plural form of fr (it uses one, other); ignored"},
         "hud.nice",
         "SUPER !"},
        {"missing plural form",
         R"({"hud.level": "NIVEAU {level}", "hud.nice": "SUPER !", "ad.left.other": "{count} s"})",
         {"data/i18n/fr.json: ad.left.one: missing; English is shown"},
         "ad.left.one",
         "{count} second left"},
        {"not a text",
         R"({"hud.level": "NIVEAU {level}", "hud.nice": 3, "ad.left.one": "{count} s", "ad.left.other": "{count} s"})",
         {"data/i18n/fr.json: hud.nice: expected a text; English is shown"},
         "hud.nice",
         "NICE!"},
        {"unknown key",
         "{" + full + R"(, "hud.nicer": "x"})",
         {"data/i18n/fr.json: hud.nicer: not a key of the game; ignored"},
         "hud.nice",
         "SUPER !"},
    };
    for (const LanguageCase& c : cases) {
        // A fresh capture for each case, made before parsing, keeps one case's warnings out of the
        // next.
        engine::LogCapture log;
        const TextTable fr = TextTable::ParseLanguage(c.file, "data/i18n/fr.json", "fr", en);
        const std::vector<std::string> warnings = log.Warnings();
        // This must be an ASSERT: the loop below indexes c.warnings by the number of actual
        // warnings and would run past its end if there were more.
        ASSERT_EQ(warnings.size(), c.warnings.size()) << c.what;
        for (size_t i = 0; i < warnings.size(); ++i)
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << c.what << ": " << warnings[i];
        EXPECT_TRUE(log.Errors().empty()) << c.what;
        // Get returns the text with its placeholders unfilled, which is why a case can expect
        // "LEVEL {level}".
        EXPECT_EQ(fr.Get(c.key), c.shown) << c.what;
        EXPECT_EQ(fr.Code(), "fr");
    }
}

TEST(TextTable, ALanguageWithMoreFormsPicksThemAndFallsBackToOther) {
    const TextTable en = English();
    engine::LogCapture log;
    const TextTable ru = TextTable::ParseLanguage(
        R"({"hud.level": "УРОВЕНЬ {level}", "hud.nice": "КЛАСС!", "ad.left.one": "осталась {count} секунда",
            "ad.left.few": "осталось {count} секунды", "ad.left.other": "осталось {count} секунды"})",
        "data/i18n/ru.json", "ru", en);
    // Russian needs a many form although the English table has none: the required forms follow the
    // language, not the English keys. The whole list is compared, so a further warning would fail
    // too.
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"data/i18n/ru.json: ad.left.many: missing; English is shown"});
    // 21 takes One and 3 takes Few. 5 asks for Many, which this file lacks, and gets the Russian
    // text, not "5 seconds left".
    EXPECT_EQ(ru.Plural("ad.left", 21), "осталась 21 секунда");
    EXPECT_EQ(ru.Plural("ad.left", 3), "осталось 3 секунды");
    EXPECT_EQ(ru.Plural("ad.left", 5), "осталось 5 секунды");  // no many form: other
}

}  // namespace
