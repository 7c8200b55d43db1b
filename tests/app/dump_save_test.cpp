// --dump-save output: every key of both stores with its type and value.
#include <sstream>

#include <gtest/gtest.h>

#include "app/dump_save.h"
#include "engine/sqlite_storage.h"
#include "support/temp_dir.h"

namespace {

TEST(DumpSaveTest, PrintsEveryKeyWithTypeAndValue) {
    test_support::TempDir dir;
    {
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

}  // namespace
