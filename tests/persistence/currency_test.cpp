// Currencies (in memory and stored) and saved variables: the add / withdraw rules, the change
// events, and no overflow at the ends of the int range.
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/memory_storage.h"
#include "persistence/currency.h"
#include "persistence/memory_store.h"
#include "persistence/saved_currency.h"
#include "persistence/saved_int_variable.h"

namespace {

using Change = std::tuple<int, int, int>;  // current, previous, delta

// Runs the same table against both kinds of currency; the parameter is true for the stored one.
// The helpers below hide the choice, so a row never knows which kind it is using.
class CurrencyKinds : public ::testing::TestWithParam<bool> {
protected:
    // A currency starting at `start`: the in-memory one, or the stored one over a fresh store (under
    // a key with no range of its own: Money's range is tested with the range table).
    void Make(int start) {
        if (GetParam()) {
            saved_ = std::make_unique<SavedCurrency>("Coins", start);
        } else {
            memory_ = std::make_unique<Currency>(start);
        }
        // Added after construction, so the list holds only what the tested operation raises.
        Events().AddListener([this](int c, int p, int d) { changes_.emplace_back(c, p, d); });
    }
    // Just one of the two pointers is set after Make, and saved_ decides the choice here and in
    // the helpers below. Calling any of them before Make would dereference a null memory_.
    engine::Event<int, int, int>& Events() {
        return saved_ ? saved_->OnCurrencyAmountChangedEvent() : memory_->OnCurrencyAmountChangedEvent();
    }
    int Amount() { return saved_ ? saved_->CurrentAmount() : memory_->CurrentAmount(); }
    bool Add(int a) { return saved_ ? saved_->Add(a) : memory_->Add(a); }
    bool Withdraw(int a) { return saved_ ? saved_->TryWithdraw(a) : memory_->TryWithdraw(a); }
    void Force(int v) { saved_ ? saved_->ForceSetNewValue(v) : memory_->ForceSetNewValue(v); }

    // Declared first so that it is destroyed last: the storage is installed before a SavedCurrency
    // exists and closed after it is gone.
    MemoryStore store_;
    std::unique_ptr<Currency> memory_;
    std::unique_ptr<SavedCurrency> saved_;
    std::vector<Change> changes_;
};

// The suffix names the kind in the test's name, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Kinds, CurrencyKinds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Saved" : "InMemory"; });

enum class Op { Add, Withdraw, Force };

TEST_P(CurrencyKinds, OperationsAndTheirEvents) {
    struct Row {
        const char* what;
        int start;
        Op op;
        int arg;
        bool result;  // ignored for Force
        // For a refused operation this equals the start amount.
        int after;
        // Empty means that no event may be raised. Forcing the same value is not a refusal: it
        // still raises one event, with a delta of 0.
        std::vector<Change> events;
    };
    // The delta is what really moved, not what was asked for. INT_MAX / 2 + 1 is 1073741824; twice
    // that is 2147483648, one past INT_MAX, so the amount stops at 2147483647 and the delta is
    // 1073741823. A forced change can span more than an int holds: from -1 to INT_MAX is
    // 2147483648, reported as INT_MAX, and from INT_MAX to INT_MIN is reported as INT_MIN.
    const Row rows[] = {
        {"withdraw everything", 100, Op::Withdraw, 100, true, 0, {{0, 100, -100}}},
        {"withdraw below zero", 0, Op::Withdraw, 1, false, 0, {}},
        {"withdraw some", 100, Op::Withdraw, 30, true, 70, {{70, 100, -30}}},
        {"withdraw zero", 100, Op::Withdraw, 0, false, 100, {}},
        {"withdraw negative", 100, Op::Withdraw, -5, false, 100, {}},
        {"add", 100, Op::Add, 25, true, 125, {{125, 100, 25}}},
        {"add zero", 100, Op::Add, 0, false, 100, {}},
        {"add negative", 100, Op::Add, -5, false, 100, {}},
        {"add up to the largest amount", INT_MAX - 1, Op::Add, 1, true, INT_MAX, {{INT_MAX, INT_MAX - 1, 1}}},
        {"add past the largest amount", INT_MAX, Op::Add, 1, false, INT_MAX, {}},
        {"add a huge amount to a huge one: stops at the largest",
         INT_MAX / 2 + 1,
         Op::Add,
         INT_MAX / 2 + 1,
         true,
         INT_MAX,
         {{INT_MAX, INT_MAX / 2 + 1, INT_MAX / 2}}},
        {"add past the largest amount from below it",
         INT_MAX - 3,
         Op::Add,
         10,
         true,
         INT_MAX,
         {{INT_MAX, INT_MAX - 3, 3}}},
        {"withdraw from a negative amount", -10, Op::Withdraw, 1, false, -10, {}},
        {"withdraw the most", INT_MAX, Op::Withdraw, INT_MAX, true, 0, {{0, INT_MAX, -INT_MAX}}},
        {"force up", 100, Op::Force, 250, true, 250, {{250, 100, 150}}},
        {"force to the same", 100, Op::Force, 100, true, 100, {{100, 100, 0}}},
        {"force negative", 100, Op::Force, -7, true, -7, {{-7, 100, -107}}},
        {"force: delta saturates up", -1, Op::Force, INT_MAX, true, INT_MAX, {{INT_MAX, -1, INT_MAX}}},
        {"force: delta saturates down",
         INT_MAX,
         Op::Force,
         INT_MIN,
         true,
         INT_MIN,
         {{INT_MIN, INT_MAX, INT_MIN}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Without this the stored kind would find the amount left by the previous row under
        // "Coins" and ignore its start value.
        store_.Settings().DeleteAll();
        changes_.clear();
        memory_.reset();
        // Both are cleared before Make, because a leftover saved_ would win over a new memory_ in
        // the helpers.
        saved_.reset();
        engine::LogCapture log;
        Make(r.start);
        switch (r.op) {
            case Op::Add:
                EXPECT_EQ(Add(r.arg), r.result);
                break;
            case Op::Withdraw:
                EXPECT_EQ(Withdraw(r.arg), r.result);
                break;
            case Op::Force:
                // Force returns nothing, so only the amount and the events are checked.
                Force(r.arg);
                break;
        }
        EXPECT_EQ(Amount(), r.after);
        EXPECT_EQ(changes_, r.events);
    }
}

TEST(SavedCurrencyTest, AmountIsWhatTheStoreHolds) {
    MemoryStore store;
    SavedCurrency money("Money", 0);
    EXPECT_EQ(money.CurrentAmount(), 0);
    EXPECT_EQ(store.Settings().GetInt("Money"), 0);  // written on first read
    ASSERT_TRUE(money.Add(40));
    EXPECT_EQ(store.Settings().GetInt("Money"), 40);
    // Changes the amount behind the currency's back. A cached 40 would make the withdrawal below
    // report 33 left, while the expected event goes from 7 to 0.
    store.Settings().SetInt("Money", 7);
    std::vector<Change> changes;
    money.OnCurrencyAmountChangedEvent().AddListener(
        [&](int c, int p, int d) { changes.emplace_back(c, p, d); });
    ASSERT_TRUE(money.TryWithdraw(7));
    EXPECT_EQ(changes, (std::vector<Change>{{0, 7, -7}}));
}

// Settings that take no more writes, as on a full or read-only disk.
class RefusingSettings final : public engine::StorageBackend {
public:
    // Hands out the wrapper rather than the inner store, so every settings write passes the refuse
    // check.
    engine::SettingsStore& Settings() override { return settings_; }
    // The save file is passed through as it is; refuse has no effect on it.
    engine::SaveFile& Save() override { return inner_.Save(); }
    // Looked up on each write, so a test can flip it while a currency is in use.
    bool refuse = false;

private:
    // Forwards reads unconditionally and writes only while the owner accepts them.
    class Store final : public engine::SettingsStore {
    public:
        explicit Store(RefusingSettings& owner) : owner_(owner) {}
        engine::SettingsStore& In() { return owner_.inner_.Settings(); }
        bool HasKey(const std::string& k) override { return In().HasKey(k); }
        std::optional<engine::SettingType> TypeOf(const std::string& k) override { return In().TypeOf(k); }
        std::optional<int> GetInt(const std::string& k) override { return In().GetInt(k); }
        std::optional<float> GetFloat(const std::string& k) override { return In().GetFloat(k); }
        std::optional<std::string> GetString(const std::string& k) override { return In().GetString(k); }
        // The && stops before the inner store when refusing, so the old value stays and the caller
        // gets false. Otherwise the inner store's own answer is passed on.
        bool SetInt(const std::string& k, int v) override { return !owner_.refuse && In().SetInt(k, v); }
        bool SetFloat(const std::string& k, float v) override {
            return !owner_.refuse && In().SetFloat(k, v);
        }
        bool SetString(const std::string& k, const std::string& v) override {
            return !owner_.refuse && In().SetString(k, v);
        }
        // Deleting counts as a write and is refused in the same way.
        bool DeleteKey(const std::string& k) override { return !owner_.refuse && In().DeleteKey(k); }
        bool DeleteAll() override { return !owner_.refuse && In().DeleteAll(); }
        std::vector<std::string> Keys() override { return In().Keys(); }

    private:
        RefusingSettings& owner_;
    };
    engine::MemoryStorage inner_;
    // Passing *this during construction works because Store only keeps the reference and uses it
    // later.
    Store settings_{*this};
};

// A payment the store could not record is no success: the purchase must not go through.
TEST(SavedCurrencyTest, RefusedWriteIsNotReportedAsSuccess) {
    auto owned = std::make_unique<RefusingSettings>();
    // Taken before the move, since Install receives the ownership. The pointer is good until the
    // storage is closed or replaced.
    RefusingSettings* backend = owned.get();
    engine::Storage::Install(std::move(owned));
    SavedCurrency money("Money", 0);
    // Done while writes are still accepted and before the listener is added, so 100 is really
    // stored and the list of changes starts empty.
    money.ForceSetNewValue(100);
    std::vector<Change> changes;
    money.OnCurrencyAmountChangedEvent().AddListener(
        [&](int c, int p, int d) { changes.emplace_back(c, p, d); });

    backend->refuse = true;
    // 100 would cover the 10, so the false can come only from the refused write; the same holds
    // for Add, which is far from the upper limit.
    EXPECT_FALSE(money.TryWithdraw(10));
    EXPECT_FALSE(money.Add(10));
    EXPECT_EQ(money.CurrentAmount(), 100);
    EXPECT_TRUE(changes.empty());

    backend->refuse = false;
    // The same withdrawal now works from the full 100, which shows that the refused attempts left
    // nothing behind.
    EXPECT_TRUE(money.TryWithdraw(10));
    EXPECT_EQ(changes, (std::vector<Change>{{90, 100, -10}}));
    // No MemoryStore guards this test, so the storage is closed by hand; backend dangles from here
    // on.
    engine::Storage::Close();
}

TEST(SavedIntVariableTest, ReadsZeroWithoutWritingAndRaisesOnEverySet) {
    MemoryStore store;
    SavedIntVariable level("SpeedUpgradeLevel");
    std::vector<int> seen;
    level.OnVariableChangedEvent().AddListener([&](int v) { seen.push_back(v); });

    EXPECT_EQ(level.GetCurrentValue(), 0);
    // Unlike SavedCurrency, which writes its default on the first read, reading a missing variable
    // leaves the store untouched.
    EXPECT_FALSE(store.Settings().HasKey("SpeedUpgradeLevel"));
    level.SetValue(3);
    // Setting the value it already has still raises the event, hence 3 twice in the expected list.
    level.SetValue(3);
    level.IncrementValue();
    EXPECT_EQ(level.GetCurrentValue(), 4);
    EXPECT_EQ(seen, (std::vector<int>{3, 3, 4}));
}

TEST(SavedIntVariableTest, DecrementOnMissingKeyStoresMinusOne) {
    MemoryStore store;
    SavedIntVariable v("K");
    // A missing key counts as 0, so one step down stores -1.
    v.DecrementValue();
    EXPECT_EQ(store.Settings().GetInt("K"), -1);
}

TEST(SavedIntVariableTest, StepsAtTheEndsOfTheRangeAreRefused) {
    struct Case {
        int start;
        bool increment;
    };
    // One case for each end of the range, where the next step would overflow an int.
    for (Case c : {Case{INT_MAX, true}, Case{INT_MIN, false}}) {
        SCOPED_TRACE(c.start);
        // Built anew for each case, so the key and the storage of the first do not reach the
        // second.
        MemoryStore store;
        engine::LogCapture log;
        SavedIntVariable v("K");
        // Written straight to the store, which bypasses the variable and so raises none of its
        // events.
        store.Settings().SetInt("K", c.start);
        int events = 0;
        v.OnVariableChangedEvent().AddListener([&](int) { ++events; });
        c.increment ? v.IncrementValue() : v.DecrementValue();
        EXPECT_EQ(v.GetCurrentValue(), c.start);
        EXPECT_EQ(events, 0);
        // The refusal is not silent: each refused step logs exactly one warning.
        EXPECT_EQ(log.Warnings().size(), 1u);
    }
}

}  // namespace
