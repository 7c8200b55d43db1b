// Which language a run speaks: --lang, then the stored pick, then the system's; an unknown code
// is English with one warning line, and a faulty language file never stops the game.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/game_setup.h"
#include "engine/languages.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "run_binary.h"

namespace {

// Sets environment variables for one test and puts the old values back.
class LocaleEnv {
public:
    // A null value unsets the variable. The old value is copied before the change, because setenv
    // may invalidate the pointer getenv returned.
    LocaleEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (const auto& [name, value] : vars) {
            const char* old = getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    // Variables that were not set before are unset again rather than left empty. Values go back in
    // the order given, so each name should be listed once: for a repeated name, the first override
    // would be what remains.
    ~LocaleEnv() {
        for (const auto& [name, old] : saved_) {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Case, separator, encoding and modifier do not matter, and a region is dropped when the bare
// language exists. Portuguese has just the Brazilian table, so pt-PT lands there too, and "in" is
// the old code for Indonesian. C and POSIX name no language.
TEST(LanguageChoice, LocaleNamesAndTagsFindTheirLanguage) {
    const struct {
        const char* tag;
        const char* code;  // null: none
    } cases[] = {
        {"de_DE.UTF-8", "de"}, {"pt_BR.UTF-8", "pt-BR"}, {"pt-PT", "pt-BR"},   {"ru", "ru"},
        {"en-US", "en"},       {"TR_tr", "tr"},          {"in_ID", "id"},      {"fr_CA.UTF-8@euro", "fr"},
        {"C", nullptr},        {"POSIX", nullptr},       {"C.UTF-8", nullptr}, {"ja_JP", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto code = engine::MatchLanguage(c.tag);
        // value_or turns a missing match into a readable failure instead of reading an empty
        // optional.
        if (c.code)
            EXPECT_EQ(code.value_or("none"), c.code) << c.tag;
        else
            EXPECT_FALSE(code) << c.tag;
    }
}

// LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE is a list tried from the left: in
// "ja:pl:ru", ja has no table, so pl is taken. A plain C locale switches the list off, while
// C.UTF-8 does not.
TEST(LanguageChoice, TheSystemLanguageFollowsTheLocaleVariables) {
    const struct {
        const char *language, *lcAll, *lcMessages, *lang, *expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},
        {nullptr, "it_IT.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "it"},
        {"ja:pl:ru", nullptr, nullptr, "de_DE.UTF-8", "pl"},
        {"ru", nullptr, nullptr, "C", "en"},  // the C locale ignores LANGUAGE
        {"ja", nullptr, nullptr, "ja_JP.UTF-8", "en"},
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {"es-419:en", nullptr, nullptr, "C.UTF-8", "es"},  // what the page gives
    };
    for (const auto& c : cases) {
        // All four variables are set or cleared on each pass, so the locale of the machine running
        // the test cannot leak into a case.
        LocaleEnv env{
            {"LANGUAGE", c.language}, {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        EXPECT_EQ(engine::SystemLanguage(), c.expected) << (c.lang ? c.lang : "-");
    }
}

TEST(LanguageChoice, TheFlagBeatsTheStoredPickWhichBeatsTheSystem) {
    test_support::TempDir assets, save;
    assets.Write("i18n/fr.json", R"({"pause.title": "PAUSE"})");
    assets.Write("i18n/de.json", R"({"pause.title": "PAUSIERT"})");
    auto english = std::make_shared<const engine::TextTable>(
        engine::TextTable::ParseEnglish(R"({"pause.title": "PAUSED"})", "data/i18n/en.json"));
    // English is handed over as a parsed table, while French and German come from the files
    // written above. Each has its own text for the same key, so Tr shows which table is in use.
    engine::InitLanguages(assets.Path(), english);
    LocaleEnv env{
        {"LANGUAGE", nullptr}, {"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", "de_DE.UTF-8"}};
    engine::Storage::Open(save.Path());
    engine::LogCapture log;
    EXPECT_EQ(StartLanguage(std::nullopt), "de");
    EXPECT_EQ(engine::Tr("pause.title"), "PAUSIERT");
    engine::Storage::Settings().SetString(engine::kLanguageSettingKey, "fr");
    EXPECT_EQ(StartLanguage(std::nullopt), "fr");
    EXPECT_EQ(engine::Tr("pause.title"), "PAUSE");
    // The flag wins over the stored fr, and its region is dropped to find de.
    EXPECT_EQ(StartLanguage(std::string("de_AT")), "de");
    EXPECT_TRUE(log.Warnings().empty());

    // An unknown flag goes straight to English. It does not fall back to the stored fr or to the
    // system's de.
    EXPECT_EQ(StartLanguage(std::string("xx")), "en");
    EXPECT_EQ(engine::Tr("pause.title"), "PAUSED");
    engine::Storage::Settings().SetString(engine::kLanguageSettingKey, "klingon");
    EXPECT_EQ(StartLanguage(std::nullopt), "en");
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{
                  "--lang: no language 'xx' (en, es, pt-BR, fr, de, it, ru, tr, pl, id); English is shown",
                  "the stored language: no language 'klingon' (en, es, pt-BR, fr, de, it, ru, tr, pl, id); "
                  "English is shown"}));
    // Choosing never writes the pick: only the player does.
    EXPECT_EQ(engine::Storage::Settings().GetString(engine::kLanguageSettingKey).value_or(""), "klingon");
    // The store and the texts are shared by the whole process, so both are put away before the
    // next test.
    engine::Storage::Close();
    engine::SetTexts(nullptr);
}

TEST(LanguageChoice, TheCommandLineGivesOneWarningForAnUnknownCodeAndRefusesAMalformedOne) {
    test_support::TempDir data;
    // Zero stages play no match, so the language warning should be the only line on the error
    // stream.
    RunResult r = RunThrong({"--headless", "--stages", "0", "--lang", "xx", "--data-dir", data.Path()},
                            {"THRONG_ATTRIBUTION_KEY=ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("warning: --lang: no language 'xx'"), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    // A well-formed but unknown code still runs and exits with 0. A code with a character such as
    // a semicolon is a usage error and exits with 2, as does a flag with nothing after it.
    RunResult bad = RunThrong({"--headless", "--lang", "de;rm", "--data-dir", data.Path()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--lang: expected a language code such as de or pt-BR, got 'de;rm'"),
              std::string::npos);
    RunResult missing = RunThrong({"--headless", "--lang"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("--lang needs a language code"), std::string::npos);
}

}  // namespace
