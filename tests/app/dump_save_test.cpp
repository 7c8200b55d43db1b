// --dump-save output: every key of both stores with its type and value.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "app/dump_save.h"
#include "engine/log.h"
#include "engine/sqlite_storage.h"
#include "support/temp_dir.h"

namespace {

TEST(DumpSaveTest, PrintsEveryKeyWithTypeAndValue) {
    test_support::TempDir dir;
    {
        // The inner block ends this storage's life before DumpSave opens the same folder, so the
        // dump reads what reached the save.
        auto s = engine::SqliteStorage::Open(dir.Path());
        s->Settings().SetInt("Money", 120);
        s->Settings().SetFloat("Volume", 0.75f);
        s->Settings().SetString("Name", "say \"hi\"\n");
        s->Save().SetInt("CurrentPlayerColor", 6);
        s->Save().SetIntList("PlayerColors", {0, 6});
        s->Save().SetBool("Seen", true);
    }
    std::ostringstream out;
    EXPECT_EQ(DumpSave(dir.Path(), out), 0);
    // Money, Volume and Name were set in that order but come back sorted by key. The quotes and
    // the newline inside Name are escaped, which keeps every entry on one line. 0.75 is exact in
    // binary, so no rounding digits appear.
    EXPECT_EQ(out.str(),
              "[settings]\n"
              "\"Money\" int 120\n"
              "\"Name\" string \"say \\\"hi\\\"\\n\"\n"
              "\"Volume\" float 0.75\n"
              "[save]\n"
              "\"CurrentPlayerColor\" int 6\n"
              "\"PlayerColors\" int list [0, 6]\n"
              "\"Seen\" bool true\n");
}

TEST(DumpSaveTest, EmptyFolderPrintsEmptySections) {
    test_support::TempDir dir;
    std::ostringstream out;
    EXPECT_EQ(DumpSave(dir / "fresh", out), 0);
    EXPECT_EQ(out.str(), "[settings]\n[save]\n");
}

// Directory iteration has no fixed order, so the names are sorted to let two listings be compared.
std::vector<std::string> Files(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A dump only reads: no folder, no save, no side file appears, and a damaged save stays where it is.
TEST(DumpSaveTest, NeverWritesAnything) {
    test_support::TempDir dir;
    std::ostringstream out;
    EXPECT_EQ(DumpSave(dir / "missing", out), 0);
    EXPECT_EQ(out.str(), "[settings]\n[save]\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    // The temporary storage is gone at the end of this statement, so the listing and the bytes
    // below are taken after the write.
    engine::SqliteStorage::Open(dir.Path())->Settings().SetInt("CurrentLevel", 5);
    const std::vector<std::string> before = Files(dir.Path());
    const std::string bytes = dir.Read("save.db");
    // Drops the first dump's text; without this the next comparison would see both dumps joined.
    out.str("");
    EXPECT_EQ(DumpSave(dir.Path(), out), 0);
    EXPECT_EQ(out.str(), "[settings]\n\"CurrentLevel\" int 5\n[save]\n");
    EXPECT_EQ(Files(dir.Path()), before);
    EXPECT_EQ(dir.Read("save.db"), bytes);

    engine::LogCapture log;
    // SQLite files begin with a fixed header, so 8192 letters z cannot be read as a database.
    dir.Write("save.db", std::string(8192, 'z'));
    EXPECT_EQ(DumpSave(dir.Path(), out), 1);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(Files(dir.Path()), before);
    EXPECT_EQ(dir.Read("save.db"), std::string(8192, 'z'));
}

}  // namespace
