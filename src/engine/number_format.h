// Numbers as each language writes them: the digit grouping ("1.234" in German, "1 234" in French,
// with a no-break space), the decimal sign, and the short forms of large amounts ("1.2K", "3,4 Mio.").
// English keeps the game's plain digits ("1234"), in the HUD too: its amounts have always been whole.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct NumberFormat {
    std::string group;      // between groups of three digits; empty: no grouping
    int groupFrom = 4;      // the fewest digits that are grouped (Spanish and Polish: 5)
    std::string decimal;    // the decimal sign
    std::string thousands;  // short forms, {n} the shortened number
    std::string millions;
    std::string billions;
    long long hudShortFrom = 0;  // the HUD writes amounts from this one on short; 0: never
};

// The format of a language code ("de", "pt-BR"); an unknown one gets English's.
const NumberFormat& NumberFormatFor(std::string_view code);

// A whole number with the language's grouping.
std::string FormatInteger(long long n, const NumberFormat& format);
// A whole number shortened for small boxes: below 1000 as it is, then thousands, millions and
// billions with one decimal below ten (truncated, so a shown amount is never more than the real one).
std::string FormatShort(long long n, const NumberFormat& format);

// An amount in the HUD's small boxes (counters, crowd powers): whole below the language's
// hudShortFrom, short from there on.
std::string FormatHud(long long n, const NumberFormat& format);

// The same in the language of the installed texts.
std::string FormatInteger(long long n);
std::string FormatShort(long long n);
std::string FormatHud(long long n);

}  // namespace engine
