// The texts a player sees, per language: data/i18n/<code>.json, one flat object of key -> text.
// A text may hold {name} placeholders, filled in by Format(). A text that depends on a count is a
// family of keys "<key>.one", "<key>.few", "<key>.many", "<key>.other"; Plural() picks the form the
// language's rule gives for the count (English uses one and other).
//
// English is the base every other language falls back on, so it is read strictly: any fault is a
// DataError. Another language is read forgivingly, since a player must never lose the game to a bad
// translation: malformed JSON, a key that is missing, not a text, unknown to English, carrying a
// placeholder English does not have, or a plural form the language does not use, each give one
// warning naming the file and the key, and the English text stands in.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextArg {
    std::string_view name;
    std::string value;
};

enum class PluralForm { One, Few, Many, Other };

// The plural form of a whole count in a language ("ru", "pt-BR", ...); unknown languages use English's.
PluralForm PluralFormFor(std::string_view code, long long n);
const char* PluralFormName(PluralForm form);
// The forms a language's texts must give for a counted key.
std::vector<PluralForm> PluralFormsOf(std::string_view code);

class TextTable {
public:
    // The English table; DataError ("data/i18n/en.json: <key>: <what>") on any fault.
    static TextTable ParseEnglish(const std::string& bytes, const std::string& file);
    // A language over English; every fault is one warning in the log and English stands in.
    static TextTable ParseLanguage(const std::string& bytes, const std::string& file, const std::string& code,
                                   const TextTable& english);

    const std::string& Code() const { return code_; }
    bool Has(const std::string& key) const { return texts_.count(key) != 0; }
    // The text of `key`; the key itself when no language has it (a fault of the code, not the data).
    std::string Get(const std::string& key) const;
    // The text with each {name} replaced by its argument; other braces stay as written.
    std::string Format(const std::string& key, std::initializer_list<TextArg> args) const;
    // The form of the "<key>.<form>" family for count n, formatted; {count} is n when not given.
    std::string Plural(const std::string& key, long long n, std::initializer_list<TextArg> args = {}) const;
    const std::map<std::string, std::string>& Entries() const { return texts_; }

    // The {name} placeholders of a text, sorted, each once.
    static std::vector<std::string> Placeholders(std::string_view text);
    static std::string Fill(std::string_view text, std::initializer_list<TextArg> args);

private:
    std::string code_ = "en";
    std::map<std::string, std::string> texts_;
};

// The table the screens read, process-wide. Until one is installed, English from the data folder
// (THRONG_ASSETS or data/ next to the executable); with none found, keys show as themselves.
const TextTable& Texts();
void SetTexts(std::shared_ptr<const TextTable> table);
inline std::string Tr(const std::string& key) {
    return Texts().Get(key);
}
inline std::string Tr(const std::string& key, std::initializer_list<TextArg> args) {
    return Texts().Format(key, args);
}

}  // namespace engine
