// The languages the game speaks, which one the player gets, and switching between them.
// The choice, in order: --lang (this run only), the one picked in the pause panel (stored), the
// system's (the desktop's locale variables; the page puts the browser's navigator.languages in
// LANGUAGE), else English. An unknown code shows English with one warning line.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_table.h"

namespace engine {

struct LanguageInfo {
    const char* code;  // its file is data/i18n/<code>.json
    const char* name;  // as the language calls itself, for the picker
};

constexpr const char* kLanguageSettingKey = "Language";  // string, the picked code

const std::vector<LanguageInfo>& Languages();
bool IsLanguage(std::string_view code);
// The supported language of a locale name or language tag ("pt_BR.UTF-8", "de-AT", "ru"), if any.
std::optional<std::string> MatchLanguage(std::string_view tag);
// The system's language: the first supported one of LANGUAGE's list (ignored under the C locale),
// then of LC_ALL, LC_MESSAGES and LANG, the first of them that is set; English when none matches.
std::string SystemLanguage();

// Where language files are read from, set once at start-up with the English table.
void InitLanguages(const std::string& assetsRoot, std::shared_ptr<const TextTable> english);
// Reads and installs a language (English for an unknown code, with one warning naming `source`,
// e.g. "--lang"). Returns the code installed.
std::string UseLanguage(const std::string& code, const std::string& source);

}  // namespace engine
