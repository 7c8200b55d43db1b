// Numbers per language: grouping, decimal sign and the short forms, pinned as a table.
#include <climits>

#include <gtest/gtest.h>

#include "engine/number_format.h"

namespace {

TEST(NumberFormat, EachLanguageWritesNumbersItsOwnWay) {
    // The UTF-8 bytes of the no-break space, which keeps a number and its unit, or its groups of
    // three, on one line.
    const char* nb = "\xC2\xA0";
    const struct {
        const char* code;
        long long n;
        // Short forms cut digits off and never round up: 3456789 gives 3.4M and 999999 stays 999K.
        // One decimal shows only below ten units, so 12345678 gives 12M, and a zero decimal is
        // dropped, so 1000 gives 1K.
        std::string whole, shortForm;
    } cases[] = {
        {"en", 1234, "1234", "1.2K"},
        {"en", 999, "999", "999"},
        {"en", 12345678, "12345678", "12M"},
        {"en", 3456789, "3456789", "3.4M"},
        {"en", 1000, "1000", "1K"},
        {"en", 999999, "999999", "999K"},
        {"en", 2500000000, "2500000000", "2.5B"},
        {"en", -1234, "-1234", "-1.2K"},
        {"de", 1234, "1.234", std::string("1,2") + nb + "Tsd."},
        {"de", 1234567, "1.234.567", std::string("1,2") + nb + "Mio."},
        {"de", 123, "123", "123"},
        {"fr", 1234, std::string("1") + nb + "234", std::string("1,2") + nb + "k"},
        {"fr", 3400000, std::string("3") + nb + "400" + nb + "000", std::string("3,4") + nb + "M"},
        {"ru", 1234, std::string("1") + nb + "234", std::string("1,2") + nb + "тыс."},
        {"ru", 45000000, std::string("45") + nb + "000" + nb + "000", std::string("45") + nb + "млн"},
        {"es", 1234, "1234", std::string("1,2") + nb + "mil"},
        {"es", 12345, "12.345", std::string("12") + nb + "mil"},
        {"pt-BR", 1234, "1.234", std::string("1,2") + nb + "mil"},
        {"it", 1234, "1.234", "1,2K"},
        {"tr", 1234, "1.234", std::string("1,2") + nb + "B"},
        {"pl", 1234, "1234", std::string("1,2") + nb + "tys."},
        {"pl", 12345, std::string("12") + nb + "345", std::string("12") + nb + "tys."},
        {"id", 1234567, "1.234.567", std::string("1,2") + nb + "jt"},
        {"xx", 1234, "1234", "1.2K"},
    };
    for (const auto& c : cases) {
        // The unlisted code "xx" must get the English forms. Spanish and Polish group only from
        // five digits on, hence 1234 but 12.345 in the Spanish rows.
        const engine::NumberFormat& f = engine::NumberFormatFor(c.code);
        EXPECT_EQ(engine::FormatInteger(c.n, f), c.whole) << c.code << " " << c.n;
        EXPECT_EQ(engine::FormatShort(c.n, f), c.shortForm) << c.code << " " << c.n;
    }
}

// The switch to the short form depends on the count of digits without the sign: German 99999 is
// still written whole as 99.999, while 100000 becomes 100 Tsd. and -1234567 becomes -1,2 Mio.
TEST(NumberFormat, TheHudShortensSixDigitsAndMoreExceptInEnglish) {
    const char* nb = "\xC2\xA0";
    const struct {
        const char* code;
        long long n;
        std::string shown;
    } cases[] = {
        {"en", 99999, "99999"},
        {"en", 123456, "123456"},  // English's HUD has always written whole amounts
        {"en", 2500000000, "2500000000"},
        {"de", 99999, "99.999"},
        {"de", 100000, std::string("100") + nb + "Tsd."},
        {"de", -1234567, std::string("-1,2") + nb + "Mio."},
        {"fr", 3456789, std::string("3,4") + nb + "M"},
        {"ru", 45000000, std::string("45") + nb + "млн"},
        {"es", 12345, "12.345"},
        {"pl", 250000, std::string("250") + nb + "tys."},
        {"id", 7, "7"},
        {"xx", 123456, "123456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::FormatHud(c.n, engine::NumberFormatFor(c.code)), c.shown) << c.code << " " << c.n;
}

TEST(NumberFormat, TheExtremesDoNotOverflow) {
    const engine::NumberFormat& de = engine::NumberFormatFor("de");
    // LLONG_MIN has no positive counterpart in long long, so a formatter that simply negates the
    // number would overflow here.
    EXPECT_EQ(engine::FormatInteger(LLONG_MIN, de), "-9.223.372.036.854.775.808");
    EXPECT_EQ(engine::FormatInteger(LLONG_MAX, engine::NumberFormatFor("en")), "9223372036854775807");
    // Billions are the largest unit, so the count in front of it can itself grow to ten digits.
    // English leaves that count ungrouped, German groups it.
    EXPECT_EQ(engine::FormatShort(LLONG_MAX, engine::NumberFormatFor("en")), "9223372036B");
    EXPECT_EQ(engine::FormatShort(LLONG_MIN, de), "-9.223.372.036\xC2\xA0Mrd.");
}

}  // namespace
