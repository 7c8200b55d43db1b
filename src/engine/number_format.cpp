/*
 * Turns whole numbers into text by a table of per-language formats. FormatInteger and FormatShort
 * take the magnitude first, build the digits through GroupedDigits and put the minus sign in front
 * last; FormatHud only picks between the two. The overloads without a format look it up at each
 * call from the code of the current texts, so they keep no language state of their own.
 */
#include "engine/number_format.h"

#include "engine/text_table.h"

namespace engine {
namespace {

// U+00A0: keeps "1 234" and "3,4 M" on one line.
#define NB "\xC2\xA0"
const char* const kGroupNbsp = NB;

// Amounts of six digits and more would crowd the HUD's boxes once grouped.
constexpr long long kHudShortFrom = 100000;

struct FormatEntry {
    const char* language;
    NumberFormat format;
};

// The initialisers follow NumberFormat's member order, and the English row must stay first because
// NumberFormatFor falls back to it.
const FormatEntry kNumberFormats[] = {
    {"en", {"", 4, ".", "{n}K", "{n}M", "{n}B", 0}},  // the HUD's amounts as they always were
    {"es", {".", 5, ",", "{n}" NB "mil", "{n}" NB "M", "{n}" NB "mil" NB "M", kHudShortFrom}},
    {"pt", {".", 4, ",", "{n}" NB "mil", "{n}" NB "mi", "{n}" NB "bi", kHudShortFrom}},
    {"fr", {kGroupNbsp, 4, ",", "{n}" NB "k", "{n}" NB "M", "{n}" NB "Md", kHudShortFrom}},
    {"de", {".", 4, ",", "{n}" NB "Tsd.", "{n}" NB "Mio.", "{n}" NB "Mrd.", kHudShortFrom}},
    {"it", {".", 4, ",", "{n}K", "{n}" NB "Mln", "{n}" NB "Mrd", kHudShortFrom}},
    {"ru", {kGroupNbsp, 4, ",", "{n}" NB "тыс.", "{n}" NB "млн", "{n}" NB "млрд", kHudShortFrom}},
    {"tr", {".", 4, ",", "{n}" NB "B", "{n}" NB "Mn", "{n}" NB "Mr", kHudShortFrom}},
    {"pl", {kGroupNbsp, 5, ",", "{n}" NB "tys.", "{n}" NB "mln", "{n}" NB "mld", kHudShortFrom}},
    {"id", {".", 4, ",", "{n}" NB "rb", "{n}" NB "jt", "{n}" NB "M", kHudShortFrom}},
};

#undef NB

// Negating in unsigned arithmetic keeps the lowest long long defined, where a plain -n would
// overflow.
unsigned long long AbsoluteOf(long long n) {
    return n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
}

std::string GroupedDigits(unsigned long long v, const NumberFormat& format) {
    std::string digits = std::to_string(v);
    if (format.group.empty() || static_cast<int>(digits.size()) < format.groupFrom) return digits;
    std::string out;
    // The leading group takes the leftover digits: 1234567 has seven, so in German "1" comes
    // first, then ".234" and ".567".
    const size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, first);
    for (size_t i = first; i < digits.size(); i += 3) out += format.group + digits.substr(i, 3);
    return out;
}

}  // namespace

const NumberFormat& NumberFormatFor(std::string_view code) {
    // Without a hyphen, find gives npos and substr keeps the entire code.
    const std::string_view language = code.substr(0, code.find('-'));
    for (const FormatEntry& e : kNumberFormats)
        if (language == e.language) return e.format;
    return kNumberFormats[0].format;
}

std::string FormatInteger(long long n, const NumberFormat& format) {
    return (n < 0 ? "-" : "") + GroupedDigits(AbsoluteOf(n), format);
}

std::string FormatShort(long long n, const NumberFormat& format) {
    const unsigned long long v = AbsoluteOf(n);
    if (v < 1000) return FormatInteger(n, format);
    const unsigned long long unit = v < 1000000ull ? 1000ull : v < 1000000000ull ? 1000000ull : 1000000000ull;
    const std::string& pattern = unit == 1000ull      ? format.thousands
                                 : unit == 1000000ull ? format.millions
                                                      : format.billions;
    const unsigned long long whole = v / unit;
    std::string shown = GroupedDigits(whole, format);
    if (whole < 10) {
        // The remainder is cut, not rounded: in English 1999 gives 999 / 100 = 9, so "1.9K", and
        // 2050 gives 0, so plain "2K".
        const unsigned long long tenth = v % unit / (unit / 10);
        if (tenth != 0) shown += format.decimal + std::to_string(tenth);
    }
    return (n < 0 ? "-" : "") + TextTable::Fill(pattern, {{"n", shown}});
}

std::string FormatHud(long long n, const NumberFormat& format) {
    // The magnitude decides, so in German -99999 stays "-99.999" and -100000 becomes "-100 Tsd.";
    // testing for 0 or less first also keeps a negative limit from turning huge in the cast.
    const bool whole =
        format.hudShortFrom <= 0 || AbsoluteOf(n) < static_cast<unsigned long long>(format.hudShortFrom);
    return whole ? FormatInteger(n, format) : FormatShort(n, format);
}

std::string FormatInteger(long long n) {
    return FormatInteger(n, NumberFormatFor(Texts().Code()));
}
std::string FormatShort(long long n) {
    return FormatShort(n, NumberFormatFor(Texts().Code()));
}
std::string FormatHud(long long n) {
    return FormatHud(n, NumberFormatFor(Texts().Code()));
}

}  // namespace engine
