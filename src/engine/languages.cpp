/*
 * Keeps the list of supported languages, maps locale names onto it and installs the text table of
 * the chosen one. SystemLanguage passes the locale variables to MatchLanguage to get a code;
 * UseLanguage takes a code, reads its file and hands the parsed table to SetTexts. UseLanguage
 * rests on the globals that InitLanguages fills, so that call has to come first.
 */
#include "engine/languages.h"

#include <cstdlib>

#include "engine/assets.h"
#include "engine/log.h"

namespace engine {
namespace {

std::string gLanguageAssetsRoot;
std::shared_ptr<const TextTable> gLanguageEnglish;

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string LanguageCodeList() {
    std::string out;
    for (const LanguageInfo& l : Languages()) out += std::string(out.empty() ? "" : ", ") + l.code;
    return out;
}

// An empty variable counts as unset, so a blank LC_ALL lets the next one decide.
const char* NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

}  // namespace

const std::vector<LanguageInfo>& Languages() {
    static const std::vector<LanguageInfo> kLanguages = {
        {"en", "English"}, {"es", "Español"},          {"pt-BR", "Português"}, {"fr", "Français"},
        {"de", "Deutsch"}, {"it", "Italiano"},         {"ru", "Русский"},      {"tr", "Türkçe"},
        {"pl", "Polski"},  {"id", "Bahasa Indonesia"},
    };
    return kLanguages;
}

// Exact and case-sensitive: "pt-BR" matches, "pt" and "pt-br" don't.
bool IsLanguage(std::string_view code) {
    for (const LanguageInfo& l : Languages())
        if (code == l.code) return true;
    return false;
}

std::optional<std::string> MatchLanguage(std::string_view tag) {
    // "pt_BR.UTF-8@euro" -> language "pt"; the region only matters to Portuguese, which is Brazil's.
    const size_t end = tag.find_first_of("_-.@");
    // Without a separator, end is npos and the whole tag is taken.
    const std::string language = LowerAscii(tag.substr(0, end));
    if (language.empty() || language == "c" || language == "posix") return std::nullopt;
    if (language == "pt") return std::string("pt-BR");
    if (language == "in") return std::string("id");  // the old code of Indonesian
    if (IsLanguage(language) && language != "pt") return language;
    return std::nullopt;
}

std::string SystemLanguage() {
    const char* locale = NonEmptyEnv("LC_ALL");
    if (!locale) locale = NonEmptyEnv("LC_MESSAGES");
    if (!locale) locale = NonEmptyEnv("LANG");
    const bool plainC = locale && (std::string_view(locale) == "C" || std::string_view(locale) == "POSIX");
    // Tried in order: "zh:de_AT:fr" finds nothing for zh, then returns "de". An empty entry
    // matches nothing and is passed over.
    if (const char* list = NonEmptyEnv("LANGUAGE"); list && !plainC) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            if (auto code = MatchLanguage(rest.substr(0, colon))) return *code;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    // Only the first variable set counts: LC_ALL=ja_JP with LANG=de_DE ends in "en".
    if (locale)
        if (auto code = MatchLanguage(locale)) return *code;
    return "en";
}

void InitLanguages(const std::string& assetsRoot, std::shared_ptr<const TextTable> english) {
    gLanguageAssetsRoot = assetsRoot;
    gLanguageEnglish = std::move(english);
}

std::string UseLanguage(const std::string& code, const std::string& source) {
    // Without the English table there is no fallback to install, so the current texts stay.
    if (!gLanguageEnglish) return Texts().Code();
    // Past this check the code is a listed one, so the file name below comes from the fixed list.
    if (!IsLanguage(code)) {
        Log::Warning(source + ": no language '" + code + "' (" + LanguageCodeList() + "); English is shown");
        SetTexts(gLanguageEnglish);
        return "en";
    }
    if (code == "en") {
        SetTexts(gLanguageEnglish);
        return code;
    }
    const std::string rel = "i18n/" + code + ".json";
    const std::string file = Assets::DisplayName(rel);
    std::string bytes;
    try {
        bytes = Assets(gLanguageAssetsRoot).ReadBytes(rel);
    } catch (const DataError& e) {
        Log::Warning(std::string(e.what()) + "; English is shown instead");
        SetTexts(gLanguageEnglish);
        return "en";
    }
    // Parsing finishes before SetTexts runs, so if ParseLanguage throws, the old texts stay and
    // the exception goes to the caller, unlike a failed read.
    SetTexts(
        std::make_shared<const TextTable>(TextTable::ParseLanguage(bytes, file, code, *gLanguageEnglish)));
    return code;
}

}  // namespace engine
