// PlayerPrefsX, the StoredValue family, the enum wrappers and ConvertLib.
#include <functional>
#include <optional>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "crowd/color_scheme_name.h"
#include "engine/log.h"
#include "engine/sqlite_storage.h"
#include "engine/storage.h"
#include "persistence/base_player_account.h"
#include "persistence/convert_lib.h"
#include "persistence/memory_store.h"
#include "persistence/player_prefs_x.h"
#include "persistence/saved_currency.h"
#include "persistence/saved_int_variable.h"
#include "support/temp_dir.h"

using PentarcLib::ConvertLib;
using PentarcLib::PlayerPrefsX;
using StoredIntValue = BasePlayerAccount::StoredIntValue;
using StoredFloatValue = BasePlayerAccount::StoredFloatValue;
using StoredBoolValue = BasePlayerAccount::StoredBoolValue;
using StoredStringValue = BasePlayerAccount::StoredStringValue;
using Colors = BasePlayerAccount::StoredEnumValues<ColorSchemeName>;
using Color = BasePlayerAccount::StoredEnumValue<ColorSchemeName>;

namespace {

// All four reads come before the HasKey check, so a getter that stored its zero on the way would
// be caught there.
TEST(PlayerPrefsXTest, MissingKeysWithoutDefaultReadZeroAndStayMissing) {
    MemoryStore store;
    EXPECT_EQ(PlayerPrefsX::GetInt("k"), 0);
    EXPECT_EQ(PlayerPrefsX::GetFloat("k"), 0.0f);
    EXPECT_FALSE(PlayerPrefsX::GetBool("k"));
    EXPECT_EQ(PlayerPrefsX::GetString("k"), "");
    EXPECT_FALSE(store.Settings().HasKey("k"));
}

// A read with a default stores that default when the key is missing, so the second read of the
// same key ignores its own argument: "i" is read with 5 and then with 9, and both give 5.
TEST(PlayerPrefsXTest, DefaultIsWrittenOnFirstReadOnly) {
    MemoryStore store;
    EXPECT_EQ(PlayerPrefsX::GetInt("i", 5), 5);
    EXPECT_EQ(PlayerPrefsX::GetInt("i", 9), 5);
    EXPECT_EQ(PlayerPrefsX::GetFloat("f", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefsX::GetFloat("f", 2.5f), 1.5f);
    EXPECT_EQ(PlayerPrefsX::GetString("s", "a"), "a");
    EXPECT_EQ(PlayerPrefsX::GetString("s", "b"), "a");
    EXPECT_TRUE(PlayerPrefsX::GetBool("b", true));
    EXPECT_TRUE(PlayerPrefsX::GetBool("b", false));
    EXPECT_EQ(store.Settings().GetInt("i"), 5);
    EXPECT_EQ(store.Settings().GetFloat("f"), 1.5f);
    EXPECT_EQ(store.Settings().GetString("s"), "a");
    // A bool has no storage type of its own here: true is kept as the int 1, which is why the raw
    // check goes through GetInt.
    EXPECT_EQ(store.Settings().GetInt("b"), 1);
    EXPECT_FALSE(PlayerPrefsX::GetBool("b0", false));
    EXPECT_EQ(store.Settings().GetInt("b0"), 0);
}

// The stored int must equal 1 to read as true; it is not the usual "anything but zero" rule, so 2
// and -1 are false.
TEST(PlayerPrefsXTest, BoolIsTrueOnlyForOne) {
    MemoryStore store;
    struct Case {
        int stored;
        bool expected;
    };
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        store.Settings().SetInt("b", c.stored);
        EXPECT_EQ(PlayerPrefsX::GetBool("b"), c.expected);
        // The default stands in for a missing key only. A present 2 reads false even with a
        // default of true, and the 2 is not rewritten.
        EXPECT_EQ(PlayerPrefsX::GetBool("b", true), c.expected);
        EXPECT_EQ(store.Settings().GetInt("b"), c.stored);
    }
    // Writing does normalise: the -1 left by the last case becomes 1, then 0.
    PlayerPrefsX::SetBool("b", true);
    EXPECT_EQ(store.Settings().GetInt("b"), 1);
    PlayerPrefsX::SetBool("b", false);
    EXPECT_EQ(store.Settings().GetInt("b"), 0);
}

// Rows an edited save.db may hold: the warning says what is wrong with each, once per key.
TEST(PlayerPrefsXTest, UnreadableRowsAreNamedForWhatTheyHold) {
    test_support::TempDir dir;
    // Opening the storage and dropping it at once leaves a save.db that has the settings table;
    // the raw INSERT below needs that table to exist.
    engine::SqliteStorage::Open(dir.Path()).reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &db), SQLITE_OK);
    // The second column is the type mark: 0 goes with an int, 2 with a string, and 9 with no type
    // the reader knows. 9999999999 is marked an int but lies above 2147483647, the largest 32-bit
    // int, so it is refused and not cut down to fit.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES('TextInt', 0, 'abc'), ('HugeInt', 0, 9999999999),"
                           " ('BlobInt', 0, x'00ff'), ('Name', 2, 'Ann'), ('Odd', 9, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The raw connection is closed before the storage opens the same file, so the two never hold
    // it together.
    sqlite3_close(db);
    engine::Storage::Open(dir.Path());
    struct Case {
        const char* key;
        std::string warning;
    };
    const Case cases[] = {
        {"TextInt", "settings key 'TextInt' is marked an int but its value cannot be read as one"},
        {"HugeInt", "settings key 'HugeInt' is marked an int but its value cannot be read as one"},
        {"BlobInt", "settings key 'BlobInt' is marked an int but its value cannot be read as one"},
        {"Name", "settings key 'Name' holds a string, not an int"},
        {"Odd", "settings key 'Odd' holds a value of unknown type, not an int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh capture for each key makes the count below belong to that key alone: two reads,
        // one warning.
        engine::LogCapture log;
        EXPECT_EQ(PlayerPrefsX::GetInt(c.key, 7), 7);
        EXPECT_EQ(PlayerPrefsX::GetInt(c.key, 7), 7);
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_EQ(log.Warnings()[0], c.warning +
                                         "; using the default and keeping the stored value (the save is "
                                         "copied aside before it is written over)");
    }
    // The default 7 was returned twice but never stored over the string.
    EXPECT_EQ(engine::Storage::Settings().GetString("Name"), "Ann");
    // The storage is reached through static calls, so it would stay open beyond this test without
    // an explicit close.
    engine::Storage::Close();
}

TEST(PlayerPrefsXTest, KeyOfAnotherTypeReadsAsDefaultAndIsNotOverwritten) {
    MemoryStore store;
    // The capture starts before the first mismatched read; that read is the one that logs.
    engine::LogCapture log;
    store.Settings().SetString("Money", "lots");
    EXPECT_EQ(PlayerPrefsX::GetInt("Money", 5), 5);
    EXPECT_EQ(PlayerPrefsX::GetInt("Money", 5), 5);
    // GetBool meets the same string under the same key. It gives its own default and adds no
    // second warning to the count below.
    EXPECT_TRUE(PlayerPrefsX::GetBool("Money", true));
    EXPECT_EQ(store.Settings().GetString("Money"), "lots");
    EXPECT_EQ(log.Warnings().size(), 1u);  // once per key, not per read

    // The other direction: an int is in place, and a string read and a float read each fall back
    // to their default while the 3 survives.
    store.Settings().SetInt("Name", 3);
    EXPECT_EQ(PlayerPrefsX::GetString("Name", "x"), "x");
    EXPECT_EQ(PlayerPrefsX::GetFloat("Name", 1.0f), 1.0f);
    EXPECT_EQ(store.Settings().GetInt("Name"), 3);
}

// Two separate wrappers share one key. The first finds nothing and leaves 5 in the store, so the
// second returns that 5 and its default of 8 has no effect.
TEST(StoredValueTest, ReadOfMissingKeyWritesDefaultAndLaterDefaultsDoNotMatter) {
    MemoryStore store;
    EXPECT_EQ(StoredIntValue("K", 5).Value(), 5);
    EXPECT_EQ(store.Settings().GetInt("K"), 5);
    EXPECT_EQ(StoredIntValue("K", 8).Value(), 5);
}

// Each value is checked in the store itself right after the setters, with no flush or close
// between, so a wrapper that held its write back would fail.
TEST(StoredValueTest, EachTypeWritesThroughAtOnce) {
    MemoryStore store;
    StoredIntValue i("i", 0);
    StoredFloatValue f("f", 0);
    StoredBoolValue b("b", false);
    StoredStringValue s("s", "");
    i.SetValue(-4);
    f.SetValue(0.25f);
    b.SetValue(true);
    s.SetValue("hello");
    EXPECT_EQ(store.Settings().GetInt("i"), -4);
    EXPECT_EQ(store.Settings().GetFloat("f"), 0.25f);
    EXPECT_EQ(store.Settings().GetInt("b"), 1);
    EXPECT_EQ(store.Settings().GetString("s"), "hello");
    // Nothing is cached: a change behind the wrapper's back is what it reads.
    store.Settings().SetInt("i", 11);
    EXPECT_EQ(i.Value(), 11);
    EXPECT_EQ(i.name, "i");
}

// The key is present, so the default of true plays no part, and 2 is not 1.
TEST(StoredValueTest, BoolHoldingTwoReadsFalse) {
    MemoryStore store;
    store.Settings().SetInt("flag", 2);
    EXPECT_FALSE(StoredBoolValue("flag", true).Value());
}

// Unlike the int wrapper, an enum wrapper does not store its default: the key is still absent
// after Value(). It also lives in the Save() part of the store, not in Settings().
TEST(StoredEnumValueTest, LoadsOrTakesTheDefaultWithoutWriting) {
    MemoryStore store;
    Color fresh("CurrentPlayerColor", ColorSchemeName::Blue);
    EXPECT_EQ(fresh.Value(), ColorSchemeName::Blue);
    EXPECT_FALSE(store.Save().Has("CurrentPlayerColor"));

    fresh.SetValue(ColorSchemeName::Red);
    // The enum is saved as its number, so renumbering ColorSchemeName would change what existing
    // saves mean.
    EXPECT_EQ(store.Save().GetInt("CurrentPlayerColor"), 6);
    // A new wrapper with another default must load the saved Red, which shows that the value came
    // from the store and not from the first object.
    EXPECT_EQ(Color("CurrentPlayerColor", ColorSchemeName::Blue).Value(), ColorSchemeName::Red);
}

// With nothing saved, the list holds the default as its one item, in memory only; the store stays
// without the key.
TEST(StoredEnumValuesTest, EmptySaveGivesTheDefaultWithoutWriting) {
    MemoryStore store;
    Colors colors("PlayerColors", ColorSchemeName::Green);
    EXPECT_EQ(colors.Values(), std::vector<ColorSchemeName>{ColorSchemeName::Green});
    EXPECT_TRUE(colors.Contains(ColorSchemeName::Green));
    EXPECT_FALSE(store.Save().Has("PlayerColors"));
}

// The steps run in order on one list and one store, so each expected result builds on the step
// before. Moving or removing a step changes what the later ones should see.
TEST(StoredEnumValuesTest, EachOperationSavesTheWholeList) {
    using C = ColorSchemeName;
    struct Step {
        const char* what;
        std::function<void(Colors&)> op;
        std::optional<std::vector<int>> saved;  // nullopt: nothing saved yet
    };
    // The list begins as just Blue, which is number 0; Red is 6. The first real change therefore
    // saves {0, 6}, with the default included.
    MemoryStore store;
    Colors colors("PlayerColors", C::Blue);
    const Step steps[] = {
        {"unique add of present item saves nothing", [](Colors& c) { c.TryAddUnique(C::Blue); },
         std::nullopt},
        {"unique add of a new item", [](Colors& c) { c.TryAddUnique(C::Red); }, std::vector<int>{0, 6}},
        {"add appends a duplicate", [](Colors& c) { c.Add(C::Red); }, std::vector<int>{0, 6, 6}},
        {"remove takes the first copy", [](Colors& c) { c.Remove(C::Red); }, std::vector<int>{0, 6}},
        {"remove of an absent item still saves", [](Colors& c) { c.Remove(C::Yellow); },
         std::vector<int>{0, 6}},
        {"clear", [](Colors& c) { c.Clear(); }, std::vector<int>{}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.op(colors);
        // The comparison is between optionals, so a missing key and a saved empty list are
        // different results: the first step expects no key at all, while the clear step expects an
        // empty list to be stored.
        EXPECT_EQ(store.Save().GetIntList("PlayerColors"), s.saved);
        std::vector<int> inMemory;
        for (C v : colors.Values()) inMemory.push_back(static_cast<int>(v));
        // After the first step nothing is saved, yet the list in memory still holds Blue, so there
        // is no saved list to compare it with.
        if (s.saved) {
            EXPECT_EQ(inMemory, *s.saved);
        }
    }
}

// Values() hands out a separate vector: emptying it leaves both items in the wrapper.
TEST(StoredEnumValuesTest, ValuesIsACopyAndTheListReloadsEqual) {
    MemoryStore store;
    Colors colors("PlayerColors", ColorSchemeName::Blue);
    // This Add saves the whole list, Blue included, so the second wrapper loads both colours and
    // its default of Red does not appear.
    colors.Add(ColorSchemeName::DarkBlue);
    auto copy = colors.Values();
    copy.clear();
    EXPECT_EQ(colors.Values().size(), 2u);
    EXPECT_EQ(Colors("PlayerColors", ColorSchemeName::Red).Values(),
              (std::vector<ColorSchemeName>{ColorSchemeName::Blue, ColorSchemeName::DarkBlue}));
}

// The outer brackets are optional, blanks and tabs around a number are allowed, and anything after
// the third number is ignored, be it a fourth number or an empty part. Exponents count too: 3e1 is
// 30 and -0.5e-1 is -0.05.
TEST(ConvertLibTest, ParsesThreeNumbers) {
    struct Case {
        const char* text;
        engine::Vector3 expected;
    };
    const Case cases[] = {
        {"(1.5, -2, 3e1)", {1.5f, -2, 30}},
        {"1,2,3,4", {1, 2, 3}},
        {" +1.25 ,\t-0.5e-1 , .5 ", {1.25f, -0.05f, 0.5f}},
        {"(0,0,0)", {0, 0, 0}},
        {"(7,8,9,)", {7, 8, 9}},
    };
    // One capture spans all the cases, since none of them may log an error.
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConvertLib::StringToVector3(c.text), c.expected);
    }
    EXPECT_TRUE(log.Errors().empty());
}

// Each part is judged alone: a bad or missing one becomes 0 and the others keep their values, so
// "1,,3" gives (1, 0, 3). 3e99 is too large for a float and counts as bad. An opening bracket with
// no closing one spoils the first part, so "(1,2,3" gives (0, 2, 3).
TEST(ConvertLibTest, TextWithoutThreeNumbersLogsAndGivesZeros) {
    struct Case {
        const char* text;
        engine::Vector3 expected;
    };
    const Case cases[] = {
        {"1,2", {1, 2, 0}},      {"", {0, 0, 0}},      {"1,,3", {1, 0, 3}},    {"1,x,3", {1, 0, 3}},
        {"1,2,3e99", {1, 2, 0}}, {"1;2;3", {0, 0, 0}}, {"1,2,nan", {1, 2, 0}}, {"(1,2,3", {0, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each text, because one text logs one error however many of its parts
        // fail: "1;2;3" yields no number at all and still logs once.
        engine::LogCapture log;
        EXPECT_EQ(ConvertLib::StringToVector3(c.text), c.expected);
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

// The account's amounts and upgrade levels are read from the save's rows in memory: its own writes are
// seen at once, and a reopened game reads what was stored.
TEST(StoredAccountValuesTest, ReadItsOwnWritesAndTheReopenedSave) {
    // The folder is declared outside the inner block, so both openings use the same save.
    test_support::TempDir dir;
    {
        ASSERT_TRUE(engine::Storage::Open(dir.Path()));
        SavedCurrency money("Money", 0);
        SavedIntVariable level("SpeedUpgradeLevel");
        EXPECT_EQ(money.CurrentAmount(), 0);
        EXPECT_EQ(level.GetCurrentValue(), 0);
        ASSERT_TRUE(money.Add(250));
        ASSERT_TRUE(money.TryWithdraw(50));
        level.IncrementValue();
        EXPECT_EQ(money.CurrentAmount(), 200);
        EXPECT_EQ(level.GetCurrentValue(), 1);
        // Closing ends the first session; the reopened storage then has to take the amounts from
        // the save on disk.
        engine::Storage::Close();
    }
    ASSERT_TRUE(engine::Storage::Open(dir.Path()));
    // The default here is 0, so 200 (250 added, 50 withdrawn) can only come from the save.
    EXPECT_EQ(SavedCurrency("Money", 0).CurrentAmount(), 200);
    EXPECT_EQ(SavedIntVariable("SpeedUpgradeLevel").GetCurrentValue(), 1);
    engine::Storage::Close();
}

}  // namespace
