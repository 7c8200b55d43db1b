// The save keeps each row once read and answers later reads from memory: every write must be seen
// by the next read, a refused write must leave the stored value readable, and a reopened game must
// read what was stored.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/sqlite_storage.h"
#include "support/temp_dir.h"

namespace {

using test_support::TempDir;

struct CacheCase {
    const char* name;
    // Runs on a store whose rows "a" (int 1) and "list" ([1]) were already read.
    std::function<void(engine::SqliteStorage&)> write;
    std::function<void(engine::SqliteStorage&)> check;
};

const CacheCase kCases[] = {
    {"overwrite", [](auto& s) { ASSERT_TRUE(s.Settings().SetInt("a", 2)); },
     [](auto& s) { EXPECT_EQ(s.Settings().GetInt("a"), 2); }},
    {"another type", [](auto& s) { ASSERT_TRUE(s.Settings().SetString("a", "two")); },
     [](auto& s) {
         EXPECT_EQ(s.Settings().GetInt("a"), std::nullopt);
         EXPECT_EQ(s.Settings().GetString("a"), "two");
         EXPECT_EQ(s.Settings().TypeOf("a"), engine::SettingType::String);
     }},
    {"float then int read", [](auto& s) { ASSERT_TRUE(s.Settings().SetFloat("a", 0.1f)); },
     [](auto& s) {
         EXPECT_EQ(s.Settings().GetFloat("a"), 0.1f);
         EXPECT_EQ(s.Settings().GetInt("a"), std::nullopt);
     }},
    // SQLite keeps a NaN as NULL: it reads as missing, as it did before any row was kept in memory.
    {"NaN", [](auto& s) { ASSERT_TRUE(s.Settings().SetFloat("a", std::nanf(""))); },
     [](auto& s) {
         EXPECT_EQ(s.Settings().GetFloat("a"), std::nullopt);
         EXPECT_TRUE(s.Settings().HasKey("a"));
     }},
    {"new key", [](auto& s) { ASSERT_TRUE(s.Settings().SetInt("fresh", 5)); },
     [](auto& s) { EXPECT_EQ(s.Settings().GetInt("fresh"), 5); }},
    {"delete", [](auto& s) { ASSERT_TRUE(s.Settings().DeleteKey("a")); },
     [](auto& s) {
         EXPECT_FALSE(s.Settings().HasKey("a"));
         EXPECT_EQ(s.Settings().GetInt("a"), std::nullopt);
     }},
    {"delete all", [](auto& s) { ASSERT_TRUE(s.Settings().DeleteAll()); },
     [](auto& s) {
         EXPECT_EQ(s.Settings().GetInt("a"), std::nullopt);
         EXPECT_TRUE(s.Settings().Keys().empty());
         EXPECT_EQ(s.Save().GetIntList("list"), std::vector<int>{1}) << "the save file is not cleared";
     }},
    {"list",
     [](auto& s) {
         ASSERT_TRUE(s.Save().SetIntList("list", {1, 2, 3}));
     },
     [](auto& s) {
         EXPECT_EQ(s.Save().GetIntList("list"), (std::vector<int>{1, 2, 3}));
     }},
    {"list deleted", [](auto& s) { ASSERT_TRUE(s.Save().Delete("list")); },
     [](auto& s) { EXPECT_FALSE(s.Save().Has("list")); }},
    {"bool over list", [](auto& s) { ASSERT_TRUE(s.Save().SetBool("list", true)); },
     [](auto& s) {
         EXPECT_EQ(s.Save().GetIntList("list"), std::nullopt);
         EXPECT_EQ(s.Save().GetBool("list"), true);
     }},
    {"text with a NUL", [](auto& s) { ASSERT_TRUE(s.Settings().SetString("a", std::string("x\0y", 3))); },
     [](auto& s) { EXPECT_EQ(s.Settings().GetString("a"), std::string("x\0y", 3)); }},
};

TEST(SaveRowsInMemory, AWriteIsSeenByTheNextReadAndByAReopenedGame) {
    for (const CacheCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            auto s = engine::SqliteStorage::Open(dir.Path());
            ASSERT_TRUE(s->Settings().SetInt("a", 1));
            ASSERT_TRUE(s->Save().SetIntList("list", {1}));
            // Read first, so the rows are kept, and ask for the missing one too.
            ASSERT_EQ(s->Settings().GetInt("a"), 1);
            ASSERT_EQ(s->Settings().GetInt("fresh"), std::nullopt);
            ASSERT_EQ(s->Save().GetIntList("list"), std::vector<int>{1});
            c.write(*s);
            c.check(*s);
        }
        auto reopened = engine::SqliteStorage::Open(dir.Path());
        c.check(*reopened);
    }
}

TEST(SaveRowsInMemory, ARefusedWriteLeavesTheStoredValueRead) {
    TempDir dir;
    engine::LogCapture log;
    auto s = engine::SqliteStorage::Open(dir.Path());
    ASSERT_TRUE(s->Settings().SetString("a", "small"));
    ASSERT_EQ(s->Settings().GetString("a"), "small");
    s->SetMaxPageCount(1);  // every growth of the file fails
    const std::string big(64 * 1024, 'x');
    EXPECT_FALSE(s->Settings().SetString("a", big));
    EXPECT_EQ(s->Settings().GetString("a"), "small");
    EXPECT_FALSE(s->Settings().SetString("b", big));
    EXPECT_FALSE(s->Settings().HasKey("b"));
}

}  // namespace
