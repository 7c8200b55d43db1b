// The range table: a stored number out of its key's range is read held to it, with one warning,
// and what is stored stays until the game writes a value of its own.
#include <climits>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/storage.h"
#include "persistence/memory_store.h"
#include "persistence/player_account.h"
#include "persistence/saved_currency.h"
#include "persistence/saved_int_variable.h"
#include "persistence/stored_ranges.h"

namespace {

TEST(StoredRangesTest, OutOfRangeValuesAreReadHeldWithOneWarningAndStayStored) {
    StoredRanges::Set("UpgradeTestLevel", {0, 50});
    struct Case {
        const char* key;
        int stored;
        int read;
        const char* warning;  // empty: none
    };
    const Case cases[] = {
        {"Money", -500, 0,
         "settings key 'Money' holds -500, which is below 0; read as 0 until the game stores a new value"},
        {"Money", INT_MIN, 0,
         "settings key 'Money' holds -2147483648, which is below 0; read as 0 until the game stores a new "
         "value"},
        {"Money", INT_MAX, INT_MAX, ""},
        {"Rating", -1, 0,
         "settings key 'Rating' holds -1, which is below 0; read as 0 until the game stores a new value"},
        {"CurrentLevel", -7, 0,
         "settings key 'CurrentLevel' holds -7, which is below 0; read as 0 until the game stores a new "
         "value"},
        {"UpgradeTestLevel", 1000000000, 50,
         "settings key 'UpgradeTestLevel' holds 1000000000, which is above 50; read as 50 until the game "
         "stores a new value"},
        {"UpgradeTestLevel", 50, 50, ""},
        {"Unranged", INT_MIN, INT_MIN, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        MemoryStore store;
        store.Settings().SetInt(c.key, c.stored);
        engine::LogCapture log;
        EXPECT_EQ(PentarcLib::PlayerPrefsX::GetInt(c.key), c.read);
        EXPECT_EQ(PentarcLib::PlayerPrefsX::GetInt(c.key, 3), c.read);
        EXPECT_EQ(SavedIntVariable(c.key).GetCurrentValue(), c.read);
        if (*c.warning) {
            ASSERT_EQ(log.Warnings().size(), 1u) << "one warning, not one per read";
            EXPECT_EQ(log.Warnings()[0], c.warning);
        } else {
            EXPECT_TRUE(log.Warnings().empty());
        }
        EXPECT_EQ(store.Settings().GetInt(c.key), c.stored) << "a read writes nothing";
    }
}

// Money below zero plays as 0; the first real change stores the game's own value. Money and rating
// stop at the largest amount rather than refusing a reward.
TEST(StoredRangesTest, MoneyPlaysFromItsRangeAndSaturates) {
    MemoryStore store;
    store.Settings().SetInt("Money", -500);
    SavedCurrency money(PlayerAccount::kMoneyKey, 0);
    EXPECT_EQ(money.CurrentAmount(), 0);
    EXPECT_FALSE(money.TryWithdraw(1));
    EXPECT_EQ(store.Settings().GetInt("Money"), -500);
    EXPECT_TRUE(money.Add(30));
    EXPECT_EQ(store.Settings().GetInt("Money"), 30);

    SavedCurrency rating(PlayerAccount::kRatingKey, 0);
    rating.ForceSetNewValue(INT_MAX - 5);
    EXPECT_TRUE(rating.Add(100));
    EXPECT_EQ(rating.CurrentAmount(), INT_MAX);
    EXPECT_FALSE(rating.Add(100));
    EXPECT_EQ(store.Settings().GetInt("Rating"), INT_MAX);
}

}  // namespace
