/*
 * Loads the game's texts, picks plural forms and fills placeholders. English is parsed strictly
 * and is the reference: another language starts as a copy of it, and only entries that pass the
 * checks replace the English ones, the rest being logged. A lookup goes from key to text, for
 * counted texts through the form chosen from the number, and then through Fill. The current table
 * is shared by the whole process behind a mutex and loads English on first use if none was set.
 */
#include "engine/text_table.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "engine/assets.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "engine/number_format.h"

namespace engine {
namespace {

// "pt-BR" gives "pt"; a code without a hyphen is kept whole, since substr accepts npos as its
// length.
std::string_view LanguagePart(std::string_view code) {
    return code.substr(0, code.find('-'));
}

bool IsPlaceholderChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Splits "<base>.<form>" when the last part names a plural form.
bool SplitPluralKey(const std::string& key, std::string& base, std::string& form) {
    // The last dot counts: "shop.coins.one" gives base "shop.coins" and form "one". Both outputs
    // are also filled when the last part is no plural form, so use them only after a true result.
    const size_t dot = key.rfind('.');
    if (dot == std::string::npos) return false;
    form = key.substr(dot + 1);
    base = key.substr(0, dot);
    // Every form name of the plural rules in use anywhere, so "zero" and "two" read as a plural form
    // this game's languages do not use rather than as an unknown key.
    static const char* const kFormNames[] = {"zero", "one", "two", "few", "many", "other"};
    return std::any_of(std::begin(kFormNames), std::end(kFormNames),
                       [&](const char* f) { return form == f; });
}

bool LanguageUsesForm(std::string_view code, const std::string& form) {
    for (PluralForm f : PluralFormsOf(code))
        if (form == PluralFormName(f)) return true;
    return false;
}

std::string PluralFormList(std::string_view code) {
    std::string out;
    for (PluralForm f : PluralFormsOf(code)) out += std::string(out.empty() ? "" : ", ") + PluralFormName(f);
    return out;
}

// The first placeholder of `text` that `allowed` lacks, or empty.
std::string FirstUnknownPlaceholder(const std::string& text, const std::string& englishText) {
    // Placeholders returns its names sorted, which the binary search below depends on.
    const std::vector<std::string> known = TextTable::Placeholders(englishText);
    for (const std::string& name : TextTable::Placeholders(text))
        if (!std::binary_search(known.begin(), known.end(), name)) return name;
    return {};
}

}  // namespace

// Every form returned here for a language must also be listed by PluralFormsOf, or its
// translations are rejected as unused forms. Russian takes One for 1, 21 and 101 but not 11, while
// Polish takes it for 1 alone, so 21 is Many there.
PluralForm PluralFormFor(std::string_view code, long long n) {
    const std::string_view lang = LanguagePart(code);
    // |n| in unsigned arithmetic, so the minimum has one too.
    const unsigned long long a =
        n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const unsigned long long d10 = a % 10, d100 = a % 100;
    if (lang == "id") return PluralForm::Other;
    if (lang == "ru" || lang == "pl") {
        if (lang == "ru" ? (d10 == 1 && d100 != 11) : a == 1) return PluralForm::One;
        // The numbers 12 to 14 are the exception: 22 is Few, but 12 and 112 are Many.
        if (d10 >= 2 && d10 <= 4 && (d100 < 12 || d100 > 14)) return PluralForm::Few;
        return PluralForm::Many;
    }
    // Zero counts as singular here, unlike in the default rule below.
    if (lang == "fr" || lang == "pt") return a <= 1 ? PluralForm::One : PluralForm::Other;
    return a == 1 ? PluralForm::One : PluralForm::Other;
}

const char* PluralFormName(PluralForm form) {
    switch (form) {
        case PluralForm::One:
            return "one";
        case PluralForm::Few:
            return "few";
        case PluralForm::Many:
            return "many";
        case PluralForm::Other:
            break;
    }
    return "other";
}

// Russian and Polish list Other although PluralFormFor does not return it for them: Plural falls
// back to that form when the chosen one is absent.
std::vector<PluralForm> PluralFormsOf(std::string_view code) {
    const std::string_view lang = LanguagePart(code);
    if (lang == "id") return {PluralForm::Other};
    if (lang == "ru" || lang == "pl")
        return {PluralForm::One, PluralForm::Few, PluralForm::Many, PluralForm::Other};
    return {PluralForm::One, PluralForm::Other};
}

std::vector<std::string> TextTable::Placeholders(std::string_view text) {
    std::vector<std::string> names;
    // The search resumes just after the opening brace, so "{a{b}" still yields "b". "{}" and "{a
    // b}" yield nothing.
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        size_t end = open + 1;
        while (end < text.size() && IsPlaceholderChar(text[end])) ++end;
        if (end < text.size() && text[end] == '}' && end > open + 1)
            names.emplace_back(text.substr(open + 1, end - open - 1));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Makes a single pass and does not scan inserted values again, so braces inside an argument stay
// as they are. A placeholder with no matching argument, or a brace that is not closed, is copied
// unchanged.
std::string TextTable::Fill(std::string_view text, std::initializer_list<TextArg> args) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            const size_t close = text.find('}', i);
            if (close != std::string_view::npos) {
                const std::string_view name = text.substr(i + 1, close - i - 1);
                auto arg =
                    std::find_if(args.begin(), args.end(), [&](const TextArg& a) { return a.name == name; });
                if (arg != args.end()) {
                    out += arg->value;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

TextTable TextTable::ParseEnglish(const std::string& bytes, const std::string& file) {
    JsonReader root = JsonReader::Parse(bytes, file);
    if (!root.IsObject()) root.Fail("expected an object of key -> text");
    TextTable table;
    for (const std::string& key : root.Keys()) {
        std::string base, form;
        if (SplitPluralKey(key, base, form) && !LanguageUsesForm("en", form))
            root.FailField(
                key, "English has no plural form '" + form + "' (it uses " + PluralFormList("en") + ")");
        table.texts_[key] = root.String(key);
    }
    // A second pass, because "coins.one" may be read before "coins.other"; the check needs the
    // full table.
    for (const auto& [key, text] : table.texts_) {
        std::string base, form;
        if (SplitPluralKey(key, base, form) && !table.Has(base + ".other"))
            root.FailField(key, "a counted text needs its 'other' form too");
    }
    return table;
}

TextTable TextTable::ParseLanguage(const std::string& bytes, const std::string& file, const std::string& code,
                                   const TextTable& english) {
    // Starting from the copy means a rejected or missing entry needs no handling: its English text
    // is already there.
    TextTable table = english;
    table.code_ = code;
    std::optional<JsonReader> root;
    try {
        root = JsonReader::Parse(bytes, file);
        if (!root->IsObject()) root->Fail("expected an object of key -> text");
    } catch (const DataError& e) {
        Log::Warning(std::string(e.what()) + "; English is shown instead");
        return table;
    }
    for (const std::string& key : root->Keys()) {
        const Json& node = root->Node().at(key);
        std::string base, form;
        // Lets a language add forms English lacks: "coins.few" is accepted in Russian as long as
        // English has "coins.other". That form then also supplies the allowed placeholders.
        const bool counted = SplitPluralKey(key, base, form) && english.Has(base + ".other");
        const std::string where = file + ": " + key + ": ";
        if (!english.Has(key) && !counted) {
            Log::Warning(where + "not a key of the game; ignored");
        } else if (counted && !LanguageUsesForm(code, form)) {
            Log::Warning(where + "'" + form + "' is not a plural form of " + code + " (it uses " +
                         PluralFormList(code) + "); ignored");
        } else if (!node.is_string()) {
            Log::Warning(where + "expected a text; English is shown");
        } else if (std::string bad = FirstUnknownPlaceholder(node.get<std::string>(),
                                                             english.Get(counted ? base + ".other" : key));
                   !bad.empty()) {
            Log::Warning(where + "unknown placeholder {" + bad + "}; English is shown");
        } else {
            table.texts_[key] = node.get<std::string>();
        }
    }
    for (const auto& [key, text] : english.texts_) {
        std::string base, form;
        if (SplitPluralKey(key, base, form)) continue;  // counted texts are checked by form below
        if (!root->Has(key)) Log::Warning(file + ": " + key + ": missing; English is shown");
    }
    for (const auto& [key, text] : english.texts_) {
        std::string base, form;
        // Looking only at the 'other' key visits each counted text once. The forms asked for are
        // those of the target language, so Indonesian is not warned about a missing 'one'.
        if (!SplitPluralKey(key, base, form) || form != "other") continue;
        for (PluralForm f : PluralFormsOf(code)) {
            const std::string formKey = base + "." + PluralFormName(f);
            if (!root->Has(formKey)) Log::Warning(file + ": " + formKey + ": missing; English is shown");
        }
    }
    return table;
}

std::string TextTable::Get(const std::string& key) const {
    auto it = texts_.find(key);
    // An unknown key is returned as its own text, which makes it visible on screen.
    return it == texts_.end() ? key : it->second;
}

std::string TextTable::Format(const std::string& key, std::initializer_list<TextArg> args) const {
    return Fill(Get(key), args);
}

// With a Russian table, n = 3 looks up key + ".few" and falls back to key + ".other" if that is
// absent.
std::string TextTable::Plural(const std::string& key, long long n,
                              std::initializer_list<TextArg> args) const {
    std::string formKey = key + "." + PluralFormName(PluralFormFor(code_, n));
    if (!Has(formKey)) formKey = key + ".other";
    std::string text = Fill(Get(formKey), args);
    // Filled after the caller's arguments, so an argument named "count" takes precedence over the
    // formatted number. A "{count}" that arrives inside an argument's value is replaced here too.
    return Fill(text, {{"count", FormatInteger(n, NumberFormatFor(code_))}});
}

namespace {
std::mutex gTextTableMutex;
// Null until the first Texts() or SetTexts().
std::shared_ptr<const TextTable> gTextTable;
// Tables replaced by a language change stay alive: a caller may still hold a text of one.
std::vector<std::shared_ptr<const TextTable>> gRetiredTextTables;

// Called with gTextTableMutex held, which is not recursive, so nothing in here may call Texts() or
// SetTexts(). On a data error the table is empty and lookups return their keys.
std::shared_ptr<const TextTable> LoadDefaultEnglishTexts() {
    try {
        Assets assets(Assets::Locate(""));
        const std::string rel = "i18n/en.json";
        return std::make_shared<const TextTable>(
            TextTable::ParseEnglish(assets.ReadBytes(rel), Assets::DisplayName(rel)));
    } catch (const DataError& e) {
        Log::Error(e.what());
        return std::make_shared<const TextTable>();
    }
}
}  // namespace

// The reference is used after the lock is released; it stays valid because SetTexts retires the
// old table instead of freeing it.
const TextTable& Texts() {
    std::lock_guard<std::mutex> lock(gTextTableMutex);
    if (!gTextTable) gTextTable = LoadDefaultEnglishTexts();
    return *gTextTable;
}

void SetTexts(std::shared_ptr<const TextTable> table) {
    std::lock_guard<std::mutex> lock(gTextTableMutex);
    if (gTextTable) gRetiredTextTables.push_back(std::move(gTextTable));
    // Passing null makes the next Texts() load the default English again.
    gTextTable = std::move(table);
}

}  // namespace engine
