// Settings store and save file: typing rules, namespaces, restarts, damaged files, full disks and a
// writer killed mid-loop. The behaviour tests run on both backends; the file ones on SQLite only.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/memory_storage.h"
#include "engine/sqlite_storage.h"
#include "engine/storage.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using engine::SaveType;
using engine::SettingType;
using test_support::TempDir;

namespace {

// --- behaviour shared by both backends -------------------------------------------------------------

class BackendTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "sqlite") {
            auto s = engine::SqliteStorage::Open(dir_.Path());
            // Open falls back to memory when the folder cannot be used, so without this check the
            // "sqlite" runs could pass without touching a file.
            ASSERT_TRUE(s->IsPersistent());
            backend_ = std::move(s);
        } else {
            backend_ = std::make_unique<engine::MemoryStorage>();
        }
    }
    engine::SettingsStore& Settings() { return backend_->Settings(); }
    engine::SaveFile& Save() { return backend_->Save(); }

    // Declared before backend_ because members are destroyed in reverse order: the database closes
    // before the folder object that holds its files goes.
    TempDir dir_;
    std::unique_ptr<engine::StorageBackend> backend_;
};

// Runs each TEST_P twice; the lambda puts the backend's name, not an index, at the end of the test
// name.
INSTANTIATE_TEST_SUITE_P(Backends, BackendTest, ::testing::Values("sqlite", "memory"),
                         [](const auto& info) { return std::string(info.param); });

// Returns void because the ASSERT macros need it. A failed assertion leaves only this helper, and
// the calling test goes on to its own checks.
void PutSetting(engine::SettingsStore& s, SettingType t, const std::string& key) {
    switch (t) {
        case SettingType::Int:
            ASSERT_TRUE(s.SetInt(key, 7));
            break;
        case SettingType::Float:
            ASSERT_TRUE(s.SetFloat(key, 7.5f));
            break;
        case SettingType::String:
            ASSERT_TRUE(s.SetString(key, "seven"));
            break;
    }
}

bool ReadsSetting(engine::SettingsStore& s, SettingType t, const std::string& key) {
    switch (t) {
        case SettingType::Int:
            return s.GetInt(key).has_value();
        case SettingType::Float:
            return s.GetFloat(key).has_value();
        case SettingType::String:
            return s.GetString(key).has_value();
    }
    // Reached only when t holds none of the listed enumerators. With no default label, a compiler
    // can warn here when an enumerator is added.
    return false;
}

// Goes through all nine pairs of stored and read type. For a stored float read as an int, the read
// gives nothing, yet HasKey and TypeOf must still report the float.
TEST_P(BackendTest, SettingReadAsAnotherTypeIsMissingAndKept) {
    const SettingType types[] = {SettingType::Int, SettingType::Float, SettingType::String};
    for (SettingType stored : types) {
        for (SettingType read : types) {
            SCOPED_TRACE(std::string("stored ") + engine::ToString(stored) + ", read " +
                         engine::ToString(read));
            const std::string key = std::string("k_") + engine::ToString(stored);
            // Written again for each read type, so a pair does not depend on what the read before
            // it did to the row.
            PutSetting(Settings(), stored, key);
            EXPECT_EQ(ReadsSetting(Settings(), read, key), stored == read);
            EXPECT_TRUE(Settings().HasKey(key));
            EXPECT_EQ(Settings().TypeOf(key), stored);
        }
    }
    // The last round for k_int wrote 7 and then read it as a string, so finding 7 here shows that
    // the mismatched read changed nothing. The literal keys rely on engine::ToString giving "int",
    // "float" and "string".
    EXPECT_EQ(Settings().GetInt("k_int"), 7);
    EXPECT_EQ(Settings().GetFloat("k_float"), 7.5f);
    EXPECT_EQ(Settings().GetString("k_string"), "seven");
}

// The values are look-alikes (1, 1.0, "1", true and a list of 1), so a backend that converted
// values instead of checking the stored type would answer a wrong-type read and be caught.
void PutSave(engine::SaveFile& s, SaveType t, const std::string& key) {
    switch (t) {
        case SaveType::Int:
            ASSERT_TRUE(s.SetInt(key, 1));
            break;
        case SaveType::Float:
            ASSERT_TRUE(s.SetFloat(key, 1.0f));
            break;
        case SaveType::String:
            ASSERT_TRUE(s.SetString(key, "1"));
            break;
        case SaveType::Bool:
            ASSERT_TRUE(s.SetBool(key, true));
            break;
        case SaveType::IntList:
            ASSERT_TRUE(s.SetIntList(key, {1}));
            break;
    }
}

bool ReadsSave(engine::SaveFile& s, SaveType t, const std::string& key) {
    switch (t) {
        case SaveType::Int:
            return s.GetInt(key).has_value();
        case SaveType::Float:
            return s.GetFloat(key).has_value();
        case SaveType::String:
            return s.GetString(key).has_value();
        case SaveType::Bool:
            return s.GetBool(key).has_value();
        case SaveType::IntList:
            return s.GetIntList(key).has_value();
    }
    return false;
}

TEST_P(BackendTest, SaveValueReadAsAnotherTypeIsMissing) {
    const SaveType types[] = {SaveType::Int, SaveType::Float, SaveType::String, SaveType::Bool,
                              SaveType::IntList};
    for (SaveType stored : types) {
        const std::string key = std::string("k_") + engine::ToString(stored);
        // Written once for all five reads, so the TypeOf check after them shows that none of the
        // reads altered the stored type.
        PutSave(Save(), stored, key);
        for (SaveType read : types) {
            SCOPED_TRACE(std::string("stored ") + engine::ToString(stored) + ", read " +
                         engine::ToString(read));
            EXPECT_EQ(ReadsSave(Save(), read, key), stored == read);
        }
        EXPECT_EQ(Save().TypeOf(key), stored);
    }
}

TEST_P(BackendTest, MissingKeysReadAsMissing) {
    EXPECT_FALSE(Settings().HasKey("nope"));
    // A missing key gives an empty optional and not a default, so callers can tell it from a
    // stored 0.
    EXPECT_FALSE(Settings().GetInt("nope"));
    EXPECT_FALSE(Settings().TypeOf("nope"));
    EXPECT_FALSE(Save().Has("nope"));
    EXPECT_FALSE(Save().GetIntList("nope"));
}

TEST_P(BackendTest, SettingsAndSaveAreSeparateNamespaces) {
    // One key with two different numbers: if both stores shared their rows, the second write would
    // replace the 1 and the first read would give 2.
    ASSERT_TRUE(Settings().SetInt("Shared", 1));
    ASSERT_TRUE(Save().SetInt("Shared", 2));
    ASSERT_TRUE(Save().SetIntList("PlayerColors", {0, 6}));
    EXPECT_EQ(Settings().GetInt("Shared"), 1);
    EXPECT_EQ(Save().GetInt("Shared"), 2);

    ASSERT_TRUE(Settings().DeleteAll());
    EXPECT_TRUE(Settings().Keys().empty());
    EXPECT_EQ(Save().GetInt("Shared"), 2);
    EXPECT_EQ(Save().GetIntList("PlayerColors"), (std::vector<int>{0, 6}));
}

TEST_P(BackendTest, KeysAreSortedAndDeleteRemovesOne) {
    // Written in the order b, a, c, so a backend that listed keys in order of insertion would
    // fail.
    Settings().SetInt("b", 1);
    Settings().SetFloat("a", 1);
    Settings().SetString("c", "x");
    EXPECT_EQ(Settings().Keys(), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(Settings().DeleteKey("b"));
    // Deleting a key that does not exist counts as success and leaves the others alone.
    ASSERT_TRUE(Settings().DeleteKey("never there"));
    EXPECT_EQ(Settings().Keys(), (std::vector<std::string>{"a", "c"}));

    Save().SetBool("z", false);
    // An empty list is a stored value: its key must be listed like any other.
    Save().SetIntList("y", {});
    EXPECT_EQ(Save().Keys(), (std::vector<std::string>{"y", "z"}));
    ASSERT_TRUE(Save().Delete("z"));
    EXPECT_EQ(Save().Keys(), (std::vector<std::string>{"y"}));
}

// A read never converts, but a write replaces value and type together, so nothing of the old float
// may still be readable under the key.
TEST_P(BackendTest, AnExplicitWriteMayChangeTheType) {
    Settings().SetFloat("k", 1.5f);
    ASSERT_TRUE(Settings().SetInt("k", 3));
    EXPECT_EQ(Settings().GetInt("k"), 3);
    EXPECT_FALSE(Settings().GetFloat("k"));
}

// --- SQLite file behaviour -------------------------------------------------------------------------

struct SettingCase {
    const char* key;
    std::function<void(engine::SettingsStore&)> write;
    std::function<void(engine::SettingsStore&)> check;
};

// Stores values at the edges of each type, then closes the store by ending the block. The second
// Open builds a new object, so what it returns has to come from the file.
TEST(SqliteStorageTest, ValuesSurviveARestart) {
    TempDir dir;
    // The length is given because construction from a plain C string stops at the NUL and would
    // keep just "a".
    const std::string nul("a\0b", 3);
    // INT_MIN takes 11 characters in decimal, so as text this list needs more than 5500, which is
    // longer than a 4096-byte page.
    const std::vector<int> bigList(500, INT_MIN);
    {
        auto s = engine::SqliteStorage::Open(dir.Path());
        auto& st = s->Settings();
        ASSERT_TRUE(st.SetInt("max", INT_MAX));
        ASSERT_TRUE(st.SetInt("min", INT_MIN));
        ASSERT_TRUE(st.SetFloat("fmax", FLT_MAX));
        // The smallest positive float is subnormal, so it would turn into 0 if it were flushed or
        // printed with too few decimals on the way to disk.
        ASSERT_TRUE(st.SetFloat("tiny", FLT_TRUE_MIN));
        // One third has no exact binary form. The check below compares exactly, so the stored
        // value must give back the very same float.
        ASSERT_TRUE(st.SetFloat("third", 1.0f / 3.0f));
        ASSERT_TRUE(st.SetString("empty", ""));
        ASSERT_TRUE(st.SetString("utf8", "Ünïcødé ✓"));
        ASSERT_TRUE(st.SetString("nul", nul));
        // Pasted into SQL text, this key would end the string literal at its quote. It has to come
        // back as an ordinary key.
        ASSERT_TRUE(st.SetString("quote'; DROP TABLE settings;--", "x"));
        auto& sv = s->Save();
        ASSERT_TRUE(sv.SetInt("CurrentPlayerColor", 6));
        ASSERT_TRUE(sv.SetIntList("PlayerColors", {0, 6, 6, -3, INT_MAX}));
        ASSERT_TRUE(sv.SetIntList("empty", {}));
        ASSERT_TRUE(sv.SetIntList("big", bigList));
        ASSERT_TRUE(sv.SetBool("flag", true));
        ASSERT_TRUE(sv.SetFloat("f", -0.25f));
        ASSERT_TRUE(sv.SetString("s", "text"));
    }
    auto s = engine::SqliteStorage::Open(dir.Path());
    ASSERT_TRUE(s->CheckIntegrity());
    auto& st = s->Settings();
    EXPECT_EQ(st.GetInt("max"), INT_MAX);
    EXPECT_EQ(st.GetInt("min"), INT_MIN);
    EXPECT_EQ(st.GetFloat("fmax"), FLT_MAX);
    EXPECT_EQ(st.GetFloat("tiny"), FLT_TRUE_MIN);
    EXPECT_EQ(st.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(st.GetString("empty"), "");
    EXPECT_EQ(st.GetString("utf8"), "Ünïcødé ✓");
    EXPECT_EQ(st.GetString("nul"), nul);
    EXPECT_EQ(st.GetString("quote'; DROP TABLE settings;--"), "x");
    auto& sv = s->Save();
    EXPECT_EQ(sv.GetInt("CurrentPlayerColor"), 6);
    EXPECT_EQ(sv.GetIntList("PlayerColors"), (std::vector<int>{0, 6, 6, -3, INT_MAX}));
    // Expects an optional that holds an empty list. An empty optional, meaning a missing key,
    // would not compare equal.
    EXPECT_EQ(sv.GetIntList("empty"), std::vector<int>{});
    EXPECT_EQ(sv.GetIntList("big"), bigList);
    EXPECT_EQ(sv.GetBool("flag"), true);
    EXPECT_EQ(sv.GetFloat("f"), -0.25f);
    EXPECT_EQ(sv.GetString("s"), "text");
}

// Rows written by hand, as an edited or foreign file would hold them.
TEST(SqliteStorageTest, RowsTheGameCannotReadReadAsMissing) {
    TempDir dir;
    // Opening and closing once creates the file with its tables, which the INSERTs below need.
    engine::SqliteStorage::Open(dir.Path()).reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &db), SQLITE_OK);
    // The columns are key, type tag and value. Tag 0 is the one GetInt accepts, so these rows
    // carry a believable tag with a value that does not fit it, except badType, whose tag itself
    // is unknown.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES('textInt', 0, 'abc'), ('hugeInt', 0, 9999999999),"
                           " ('hugeFloat', 1, 1e300), ('badType', 9, 1);"
                           "INSERT INTO save VALUES('badList', 4, '[1,\"x\"]'), ('notList', 4, 'garbage'),"
                           " ('wideList', 4, '[1, 3000000000]'), ('bool2', 3, 2);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto s = engine::SqliteStorage::Open(dir.Path());
    EXPECT_FALSE(s->Settings().GetInt("textInt"));
    // 9999999999 is above INT_MAX (2147483647). Cutting it to 32 bits would give 1410065407, a
    // believable but wrong number, so the row must read as missing.
    EXPECT_FALSE(s->Settings().GetInt("hugeInt"));
    // 1e300 fits the double that SQLite stores but lies far above FLT_MAX, about 3.4e38.
    EXPECT_FALSE(s->Settings().GetFloat("hugeFloat"));
    EXPECT_FALSE(s->Settings().TypeOf("badType"));
    EXPECT_FALSE(s->Save().GetIntList("badList"));
    EXPECT_FALSE(s->Save().GetIntList("notList"));
    // One element out of range makes the whole list missing; a shortened list holding just the 1
    // would hide the loss.
    EXPECT_FALSE(s->Save().GetIntList("wideList"));
    // A bool row must hold 0 or 1; a 2 is not taken as true.
    EXPECT_FALSE(s->Save().GetBool("bool2"));
    // Nothing was thrown away by reading.
    EXPECT_TRUE(s->Settings().HasKey("textInt"));
}

// A row found unreadable is never simply written over: the first such write copies the save aside
// whole (once a session); rows read fine, or never read, are written as usual.
TEST(SqliteStorageTest, WritingOverAnUnreadableRowKeepsACopyFirst) {
    TempDir dir;
    engine::SqliteStorage::Open(dir.Path()).reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES('Level', 0, '12abc'), ('Money', 0, 9e999),"
                           " ('Fine', 0, 3), ('Unread', 0, 'x');"
                           "INSERT INTO save VALUES('Colors', 4, 'garbage');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Lists the folder anew on each call, so it can be asked before and after the writes. rfind
    // with position 0 matches only at the start, which makes it a prefix test.
    auto kept = [&dir] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.Path()))
            if (e.path().filename().string().rfind("save.db.kept-", 0) == 0) out.push_back(e.path().string());
        return out;
    };

    engine::LogCapture log;
    auto s = engine::SqliteStorage::Open(dir.Path());
    EXPECT_EQ(s->Settings().GetInt("Fine"), 3);
    ASSERT_TRUE(s->Settings().SetInt("Fine", 4));
    // This row holds text under the int tag, but nothing has tried to read it yet, so writing over
    // it makes no copy.
    ASSERT_TRUE(s->Settings().SetInt("Unread", 1));
    EXPECT_TRUE(kept().empty()) << "nothing the game could not read was written over";

    // These failed reads are what marks the three rows as unreadable. Without them the writes
    // below would be treated like the one to Unread and leave no copy.
    EXPECT_FALSE(s->Settings().GetInt("Level"));
    EXPECT_FALSE(s->Settings().GetInt("Money"));
    EXPECT_FALSE(s->Save().GetIntList("Colors"));
    // The copy has to be made before this first write lands, so that it still holds all three
    // unreadable rows. The two writes after it add no further copy.
    ASSERT_TRUE(s->Settings().SetInt("Level", 1));
    ASSERT_TRUE(s->Settings().SetInt("Money", 0));
    ASSERT_TRUE(s->Save().SetIntList("Colors", {1}));
    const std::vector<std::string> copies = kept();
    ASSERT_EQ(copies.size(), 1u) << "one copy a session";
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(s->Settings().GetInt("Level"), 1);

    ASSERT_EQ(sqlite3_open_v2(copies[0].c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT group_concat(key || '=' || quote(value), ' ') FROM "
                                 "(SELECT * FROM settings UNION ALL SELECT * FROM save ORDER BY key)",
                                 -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // Fine=4 and Unread=1 show that the copy was taken after those writes, while Level, Money and
    // Colors still have their old contents. 9e999 is too large for a double, so SQLite holds it as
    // infinity. The quotes added by quote() tell text from numbers.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                 "Colors='garbage' Fine=4 Level='12abc' Money=Inf Unread=1");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(SqliteStorageTest, CreatesTheDataFolderOnFirstUse) {
    TempDir dir;
    // Neither a nor a/b exists yet, so Open has to create the whole chain of folders.
    const std::string nested = dir / "a/b/throng";
    auto s = engine::SqliteStorage::Open(nested);
    EXPECT_TRUE(s->IsPersistent());
    EXPECT_TRUE(fs::exists(nested + "/save.db"));
}

// Returns bare file names, which dir.Read takes and the log message is searched for. Directory
// order is unspecified, so with more than one copy only the count is meaningful.
std::vector<std::string> DamagedCopies(const TempDir& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.Path())) {
        std::string name = e.path().filename().string();
        if (name.rfind("save.db.damaged-", 0) == 0) out.push_back(name);
    }
    return out;
}

TEST(SqliteStorageTest, GarbageFileIsKeptAsideAndAFreshSaveStarts) {
    TempDir dir;
    // The bytes lack the header that starts every SQLite database, so SQLite cannot take the file
    // for one.
    const std::string garbage(8192, '\x5a');
    dir.Write("save.db", garbage);

    engine::LogCapture log;
    auto s = engine::SqliteStorage::Open(dir.Path());
    ASSERT_TRUE(s->IsPersistent());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("damaged"), std::string::npos) << log.Errors()[0];

    auto copies = DamagedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    // The message must name the copy, as that is how a player learns where the old save went.
    EXPECT_NE(log.Errors()[0].find(copies[0]), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(dir.Read(copies[0]), garbage);

    EXPECT_TRUE(s->Settings().Keys().empty());
    EXPECT_TRUE(s->Settings().SetInt("Money", 5));
    // Closed and opened again to show that the fresh save is an ordinary file that lasts, not a
    // store in memory.
    s.reset();
    EXPECT_EQ(engine::SqliteStorage::Open(dir.Path())->Settings().GetInt("Money"), 5);
}

TEST(SqliteStorageTest, TwoDamagedFilesInOneSecondKeepBoth) {
    TempDir dir;
    dir.Write("save.db", "first garbage, long enough to be read as a header..............................");
    engine::LogCapture log;
    engine::SqliteStorage::Open(dir.Path()).reset();
    // Clears away the fresh save and its side files, so the second garbage file is not opened next
    // to another database's log. fs::remove just returns false for a file that is not there.
    fs::remove(dir / "save.db");
    fs::remove(dir / "save.db-wal");
    fs::remove(dir / "save.db-shm");
    dir.Write("save.db", "second garbage, long enough to be read as a header.............................");
    engine::SqliteStorage::Open(dir.Path()).reset();
    // Both opens normally fall within one second, so names built from the time alone would clash
    // and one copy would replace the other.
    EXPECT_EQ(DamagedCopies(dir).size(), 2u);
}

TEST(SqliteStorageTest, FileFailingItsIntegrityCheckIsKeptAside) {
    TempDir dir;
    {
        auto s = engine::SqliteStorage::Open(dir.Path());
        for (int i = 0; i < 2000; ++i)
            s->Settings().SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Closing the last connection moves the log into the main file. If some of it were left, the
    // bytes read below would not be the whole save.
    ASSERT_FALSE(fs::exists(dir / "save.db-wal") && fs::file_size(dir / "save.db-wal") > 0);
    // Scribble over the middle of the B-tree pages, leaving the header intact.
    std::string bytes = dir.Read("save.db");
    ASSERT_GT(bytes.size(), 40000u);
    // Changes every seventh byte from 12000 up to 30000, about 2570 bytes on the third to eighth
    // 4096-byte pages. The file still opens as a database, and it takes the integrity check to
    // find the damage.
    for (size_t i = 12000; i < 30000; i += 7) bytes[i] = static_cast<char>(i * 31);
    dir.Write("save.db", bytes);

    engine::LogCapture log;
    auto s = engine::SqliteStorage::Open(dir.Path());
    EXPECT_TRUE(s->IsPersistent());
    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string message = log.Errors()[0];
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_LT(message.size(), 400u) << "the first fault and a count, not the whole report";
    EXPECT_NE(message.find(" more faults)"), std::string::npos) << message;
    auto copies = DamagedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(dir.Read(copies[0]), bytes) << "the damaged file is kept as it was";
    // What still read came over (scribbled cells may read as other values); the rest is gone.
    const std::vector<std::string> keys = s->Settings().Keys();
    EXPECT_GT(keys.size(), 0u);
    // Both bounds matter: some rows must be rescued, and some must be lost, or the damage did not
    // reach any row.
    EXPECT_LT(keys.size(), 2000u);
    // Only settings were written, so the number of keys is the full number of rescued rows that
    // the message has to give.
    EXPECT_NE(message.find(" " + std::to_string(keys.size()) + " rows that could still be read"),
              std::string::npos)
        << message;
}

// The save holds a few settings and a save table spread over many pages. Whichever one page is
// overwritten, the fresh save holds every row that still reads, each with its value: one bad leaf
// costs only its own rows, and the settings (the level) survive damage to the other table.
TEST(SqliteStorageTest, OnePageOverwrittenLosesOnlyWhatCannotBeRead) {
    TempDir original;
    const int kRows = 400;
    // The text is derived from the row number, so each rescued row can be checked against its own
    // key and a value under the wrong key is noticed.
    auto value = [](int i) { return "value " + std::to_string(i) + std::string(80, 'x'); };
    {
        auto s = engine::SqliteStorage::Open(original.Path());
        ASSERT_TRUE(s->Settings().SetInt("CurrentLevel", 5));
        ASSERT_TRUE(s->Settings().SetFloat("Volume", 0.5f));
        for (int i = 0; i < kRows; ++i) ASSERT_TRUE(s->Save().SetString("row" + std::to_string(i), value(i)));
    }
    // Read after the block has closed the store, so the file is complete without its log and can
    // be copied as plain bytes.
    const std::string bytes = original.Read("save.db");
    const size_t kPage = 4096;
    ASSERT_EQ(bytes.size() % kPage, 0u);
    const size_t pages = bytes.size() / kPage;
    ASSERT_GT(pages, 8u);

    int settingsLost = 0, wholeTableLost = 0;
    for (size_t page = 1; page < pages; ++page) {  // page 0 is the header and schema
        SCOPED_TRACE(page);
        TempDir dir;
        std::string damaged = bytes;
        // The page's first byte becomes 0xA5, which is none of SQLite's B-tree page types (2, 5,
        // 10 and 13), so the page cannot pass for a valid one.
        for (size_t i = 0; i < kPage; ++i) damaged[page * kPage + i] = static_cast<char>(0xA5 ^ (i * 7));
        dir.Write("save.db", damaged);

        engine::LogCapture log;
        auto s = engine::SqliteStorage::Open(dir.Path());
        ASSERT_TRUE(s->IsPersistent());
        auto copies = DamagedCopies(dir);
        if (copies.empty()) continue;  // a page the integrity check does not look at (free)
        EXPECT_EQ(dir.Read(copies[0]), damaged);
        int kept = 0;
        for (const std::string& key : s->Save().Keys()) {
            ASSERT_EQ(key.rfind("row", 0), 0u) << key;
            // Takes the number out of the key, so "row17" must hold value(17). A row that was
            // rescued with altered text fails here.
            ASSERT_EQ(s->Save().GetString(key), value(std::stoi(key.substr(3)))) << key;
            ++kept;
        }
        const bool settingsKept =
            s->Settings().GetInt("CurrentLevel") == 5 && s->Settings().GetFloat("Volume") == 0.5f;
        settingsLost += !settingsKept;
        // A leaf holds about 40 rows; only the table's root page takes them all.
        if (kept < kRows - 45) ++wholeTableLost;
        // The two settings are so small that they share a page and are counted together: 360
        // rescued rows and both settings must be reported as 362.
        const int rows = kept + (settingsKept ? 2 : 0);
        const std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(" " + std::to_string(rows) + " rows that could still be read"),
                  std::string::npos)
            << errors[0];
    }
    EXPECT_LE(settingsLost, 1) << "only the settings' own page takes the level with it";
    EXPECT_LE(wholeTableLost, 1) << "only the save table's root page takes all of its rows";
}

// The latest writes of a killed session are still in the write-ahead log: they are recovered too.
TEST(SqliteStorageTest, SalvageReadsTheDamagedFilesLog) {
    TempDir dir;
    {
        auto s = engine::SqliteStorage::Open(dir.Path());
        ASSERT_TRUE(s->Settings().SetInt("CurrentLevel", 5));
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(s->Save().SetString("row" + std::to_string(i), std::string(90, 'r')));
    }
    {
        // A session that never checkpointed: its last write lives only in save.db-wal.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &db), SQLITE_OK);
        // Closing the last connection normally moves the log into the main file and deletes it.
        // This switch leaves the log in place, as a killed session would.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES('Money', 0, 77)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_GT(fs::file_size(dir / "save.db-wal"), 0u);
    std::string bytes = dir.Read("save.db");
    // The size over 4096 is the number of pages, and half of that is the middle one: with 12 pages
    // it is page 6, at byte 24576.
    const size_t page = bytes.size() / 4096 / 2;  // a leaf of the save table
    for (size_t i = 0; i < 4096; ++i) bytes[page * 4096 + i] = static_cast<char>(0x5A ^ i);
    dir.Write("save.db", bytes);

    engine::LogCapture log;
    auto s = engine::SqliteStorage::Open(dir.Path());
    // Without a damaged copy, Open would have read the file in the ordinary way and the checks
    // below would say nothing about salvage.
    ASSERT_FALSE(DamagedCopies(dir).empty());
    EXPECT_EQ(s->Settings().GetInt("Money"), 77);
    EXPECT_EQ(s->Settings().GetInt("CurrentLevel"), 5);
    // One lost leaf costs about 40 of the 400 rows; 300 leaves room for a different page layout.
    EXPECT_GT(s->Save().Keys().size(), 300u);
}

TEST(SqliteStorageTest, FullDiskFailsTheWriteAndKeepsWhatWasStored) {
    TempDir dir;
    engine::LogCapture log;
    {
        auto s = engine::SqliteStorage::Open(dir.Path());
        ASSERT_TRUE(s->Settings().SetInt("Money", 100));
        ASSERT_TRUE(s->Save().SetIntList("PlayerColors", {0, 6}));
        s->SetMaxPageCount(1);  // below the current size: every growth fails
        // 64 KiB needs 16 pages of 4096 bytes, more than such a small file has to spare, so the
        // write has to grow the file.
        const std::string big(64 * 1024, 'x');
        EXPECT_FALSE(s->Settings().SetString("Big", big));
        EXPECT_FALSE(s->Save().SetString("Big", big));
        ASSERT_FALSE(log.Errors().empty());
        EXPECT_NE(log.Errors()[0].find("'Big'"), std::string::npos) << log.Errors()[0];
        // The game goes on: reads still work.
        EXPECT_EQ(s->Settings().GetInt("Money"), 100);
    }
    // Opened again without the page limit, to show that the refused writes left the file whole,
    // with its old values and no part of Big.
    auto s = engine::SqliteStorage::Open(dir.Path());
    EXPECT_TRUE(s->CheckIntegrity());
    EXPECT_EQ(s->Settings().GetInt("Money"), 100);
    EXPECT_EQ(s->Save().GetIntList("PlayerColors"), (std::vector<int>{0, 6}));
    EXPECT_FALSE(s->Settings().HasKey("Big"));
}

TEST(SqliteStorageTest, UnusableDataFolderKeepsTheSessionInMemory) {
    TempDir dir;
    // A plain file stands where a folder is needed, so creating the path fails even for a user
    // with full rights.
    dir.Write("file", "not a folder");
    engine::LogCapture log;
    auto s = engine::SqliteStorage::Open(dir / "file/throng");
    EXPECT_FALSE(s->IsPersistent());
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(s->Settings().SetInt("Money", 1));
    EXPECT_EQ(s->Settings().GetInt("Money"), 1);
    EXPECT_EQ(dir.Read("file"), "not a folder");
}

// The child writes i under "k<i>" and, once each write has returned, reports i through a pipe. The
// parent kills it mid-loop; every reported write must be there after a restart.
TEST(SqliteStorageTest, WritesThatReturnedSurviveSigkill) {
    TempDir dir;
    // Creates the file and its tables, then closes it before the fork: an SQLite connection must
    // not be carried into a child process.
    engine::SqliteStorage::Open(dir.Path()).reset();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        auto s = engine::SqliteStorage::Open(dir.Path());
        for (int i = 0;; ++i) {
            // _exit skips the exit handlers and buffered output that the child inherited from the
            // test runner. Code 3 means a refused storage write and 4 a failed report; both show
            // up in the parent's WIFSIGNALED message.
            if (!s->Settings().SetInt("k" + std::to_string(i), i)) _exit(3);
            if (!s->Save().SetIntList("list", {i, i})) _exit(3);
            // Sent after both writes, so a reported i vouches for the key and for the list. A pipe
            // write this small is atomic, so the parent never gets half a number.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    // The parent must give up its own writing end; otherwise the draining loop below would never
    // see the end of the pipe and would hang.
    close(fds[1]);
    int last = -1, v;
    while (last < 300 && read(fds[0], &v, sizeof v) == sizeof v) last = v;
    kill(pid, SIGKILL);
    // Writes may have returned after our last read: drain what the child reported before dying.
    while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
    close(fds[0]);
    int status = 0;
    // Waits until the child is really gone, so that its locks on the database are released before
    // the file is opened again.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    // Makes sure that the loop was well under way when the kill came, with at least 301 rounds
    // reported.
    ASSERT_GE(last, 300);

    engine::LogCapture log;
    auto s = engine::SqliteStorage::Open(dir.Path());
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(s->CheckIntegrity());
    for (int i = 0; i <= last; ++i) ASSERT_EQ(s->Settings().GetInt("k" + std::to_string(i)), i) << i;
    auto list = s->Save().GetIntList("list");
    ASSERT_TRUE(list);
    // The child may have written another list before it died without reporting it: with last at
    // 340, the list may hold 341.
    EXPECT_GE((*list)[0], last);
}

// --- process-wide storage and the data folder --------------------------------------------------------

TEST(StorageTest, OpenInstallsTheDatabaseAndCloseReleasesIt) {
    TempDir dir;
    engine::Storage::Open(dir.Path());
    {
        engine::LogCapture log;
        engine::Storage::Settings().SetInt("CurrentLevel", 4);
        engine::Storage::Save().SetInt("CurrentPlayerColor", 2);
        EXPECT_TRUE(log.Warnings().empty()) << "the database took the writes";
    }
    // The store is shared by the whole process, so it has to be closed before the next part can
    // see the state without a database.
    engine::Storage::Close();
    {
        // A new capture, so the count covers only the warning caused by use after closing.
        engine::LogCapture log;
        EXPECT_FALSE(engine::Storage::Settings().GetInt("CurrentLevel")) << "closed: a fresh store in memory";
        EXPECT_EQ(log.Warnings().size(), 1u);
        engine::Storage::Close();
    }
    engine::Storage::Open(dir.Path());
    // The 4 comes from the first session's file; the store used in between lived in memory and
    // left no trace in it.
    EXPECT_EQ(engine::Storage::Settings().GetInt("CurrentLevel"), 4);
    EXPECT_EQ(engine::Storage::Save().GetInt("CurrentPlayerColor"), 2);
    engine::Storage::Close();
}

TEST(StorageTest, UseBeforeOpenFallsBackToMemoryWithOneWarning) {
    // Another test in this process may have left the storage open, so it is closed first to start
    // from a known state.
    engine::Storage::Close();
    engine::LogCapture log;
    engine::Storage::Settings().SetInt("a", 1);
    EXPECT_EQ(engine::Storage::Settings().GetInt("a"), 1);
    // Two uses, one write and one read, must give a single warning.
    EXPECT_EQ(log.Warnings().size(), 1u);
    engine::Storage::Close();
}

// Puts an environment variable back when the scope ends, so a test that changes HOME does not
// affect later ones. It tells an unset variable from an empty one, as the code under test is given
// both.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        // Copied into a string because the pointer from getenv may no longer be valid after a
        // later setenv.
        if (const char* v = std::getenv(name)) saved_ = v;
    }
    ~EnvGuard() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Null removes the variable, while "" sets it to an empty value.
    void Set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DataDirTest, FlagThenEnvironmentThenXdgThenHome) {
    struct Case {
        std::optional<std::string> flag;
        const char* throngDataDir;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // An empty flag or variable counts as not given: the third row falls through to /env and the
    // fifth to HOME. The flag and THRONG_DATA_DIR are used as they are, while the XDG and HOME
    // folders get a throng subfolder.
    const Case cases[] = {
        {"/flag", "/env", "/xdg", "/home/u", "/flag"},
        {std::nullopt, "/env", "/xdg", "/home/u", "/env"},
        {std::string(), "/env", "/xdg", "/home/u", "/env"},
        {std::nullopt, nullptr, "/xdg", "/home/u", "/xdg/throng"},
        {std::nullopt, "", "", "/home/u", "/home/u/.local/share/throng"},
        {std::nullopt, nullptr, nullptr, "/home/u", "/home/u/.local/share/throng"},
    };
    EnvGuard a("THRONG_DATA_DIR"), b("XDG_DATA_HOME"), c("HOME");
    for (const Case& k : cases) {
        // All three are set in every round, so no value is left over from the row before.
        a.Set(k.throngDataDir);
        b.Set(k.xdg);
        c.Set(k.home);
        EXPECT_EQ(engine::ResolveDataDir(k.flag), k.expected);
    }
}

}  // namespace
