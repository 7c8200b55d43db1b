// A save the game may read but not write (a read-only data folder, or a write-protected save.db):
// the stored progress plays, one line says changes will not be kept, and nothing on disk changes.
// In a read-only folder that one line speaks for every file there (the log, analytics).
// Root writes through any permission, so as root the game runs as the user nobody.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/sqlite_storage.h"
#include "run_binary.h"
#include "save_folder.h"

namespace {

namespace fs = std::filesystem;

void DropRoot() {
    if (geteuid() != 0) return;
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
}

// The lines about the save (analytics has its own file and its own line).
std::vector<std::string> SaveErrors(const std::string& err) {
    std::vector<std::string> errors;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("error: ", 0) == 0 && line.find("analytics.db") == std::string::npos)
            errors.push_back(line);
    return errors;
}

// Every error or warning about the data folder's files (the save, analytics, the log file).
std::vector<std::string> FileLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if ((line.rfind("error: ", 0) == 0 || line.rfind("warning: ", 0) == 0) &&
            line.find("attribution") == std::string::npos)
            lines.push_back(line);
    return lines;
}

struct Case {
    const char* name;
    fs::perms folder;
    fs::perms file;
    const char* message;
};

TEST(ReadOnlySave, TheStoredProgressPlaysAndOneLineSaysChangesAreNotKept) {
    const Case cases[] = {
        {"read-only data folder", fs::perms(0555), fs::perms(0644),
         "cannot be written; playing from save.db, changes will not be kept"},
        // Not a failure to open it: the file reads, only writing is refused.
        {"write-protected save.db", fs::perms(0777), fs::perms(0444), "cannot write to "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        ASSERT_TRUE(engine::SqliteStorage::Open(dir.Path())->Settings().SetInt("CurrentLevel", 5));
        const std::string before = dir.Read("save.db");
        const std::vector<std::string> filesBefore = FilesIn(dir.Path());
        fs::permissions(dir / "save.db", c.file);
        fs::permissions(dir.Path(), c.folder);

        RunResult r = RunThrong({"--headless", "--stages", "5", "--result", "win", "--data-dir", dir.Path()},
                                {}, &DropRoot);
        fs::permissions(dir.Path(), fs::perms(0755));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(PlayedLevels(r.out), (std::vector<int>{6, 7, 8, 9, 10}));
        const std::vector<std::string> errors = SaveErrors(r.err);
        ASSERT_EQ(errors.size(), 1u) << r.err;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_EQ(dir.Read("save.db"), before);
        if (c.folder == fs::perms(0555)) {
            EXPECT_EQ(FilesIn(dir.Path()), filesBefore) << "nothing written next to the save";
            EXPECT_EQ(FileLines(r.err).size(), 1u) << "one line for the folder, none per file\n" << r.err;
        }
    }
}

// A damaged save in a folder that cannot be written cannot be moved aside: the rows that still read
// play from memory (the level among them), one line says so, and the file stays exactly as it was.
// A log left by a killed session is read too, without making anything beside the file.
TEST(ReadOnlySave, ADamagedSaveThatCannotBeMovedAsidePlaysFromWhatStillReads) {
    for (const bool withLog : {false, true}) {
        SCOPED_TRACE(withLog ? "with a log and no index" : "without a log");
        test_support::TempDir dir;
        {
            auto s = engine::SqliteStorage::Open(dir.Path());
            ASSERT_TRUE(s->Settings().SetInt("CurrentLevel", 5));
            for (int i = 0; i < 400; ++i)
                ASSERT_TRUE(s->Save().SetString("row" + std::to_string(i), std::string(90, 'r')));
        }
        ASSERT_FALSE(fs::exists(dir / "save.db-wal") && fs::file_size(dir / "save.db-wal") > 0);
        if (withLog) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((dir / "save.db").c_str(), &db), SQLITE_OK);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            ASSERT_EQ(
                sqlite3_exec(db, "INSERT INTO settings VALUES('Money', 0, 77)", nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(db);
            fs::remove(dir / "save.db-shm");
            ASSERT_GT(fs::file_size(dir / "save.db-wal"), 0u);
        }
        std::string bytes = dir.Read("save.db");
        const size_t page = bytes.size() / 4096 / 2;  // a leaf of the save table
        for (size_t i = 0; i < 4096; ++i) bytes[page * 4096 + i] = static_cast<char>(0x5A ^ i);
        dir.Write("save.db", bytes);
        const std::vector<std::string> filesBefore = FilesIn(dir.Path());
        fs::permissions(dir.Path(), fs::perms(0555));

        RunResult r = RunThrong({"--headless", "--stages", "3", "--result", "win", "--data-dir", dir.Path()},
                                {}, &DropRoot);
        fs::permissions(dir.Path(), fs::perms(0755));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(PlayedLevels(r.out), (std::vector<int>{6, 7, 8}));
        const std::vector<std::string> lines = FileLines(r.err);
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_EQ(
            lines[0].rfind(
                "error: the data folder " + dir.Path() + " cannot be written and save.db is damaged (", 0),
            0u)
            << lines[0];
        EXPECT_NE(lines[0].find(" rows that could still be read, changes will not be kept"),
                  std::string::npos)
            << lines[0];
        EXPECT_EQ(dir.Read("save.db"), bytes) << "the damaged file is only read";
        EXPECT_EQ(FilesIn(dir.Path()), filesBefore);
    }
}

}  // namespace
