// A save the game may read but not write (a read-only data folder, or a write-protected save.db):
// the stored progress plays, one line says changes will not be kept, and nothing on disk changes.
// Root writes through any permission, so as root the game runs as the user nobody.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/sqlite_storage.h"
#include "run_binary.h"

namespace {

namespace fs = std::filesystem;

void DropRoot() {
    if (geteuid() != 0) return;
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
}

std::vector<int> PlayedLevels(const std::string& out) {
    std::vector<int> levels;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        size_t at = line.find("\"level\":");
        if (at != std::string::npos) levels.push_back(std::stoi(line.substr(at + 8)));
    }
    return levels;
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

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Case {
    const char* name;
    fs::perms folder;
    fs::perms file;
    const char* message;
};

TEST(ReadOnlySave, TheStoredProgressPlaysAndOneLineSaysChangesAreNotKept) {
    const Case cases[] = {
        {"read-only data folder", fs::perms(0555), fs::perms(0644), "changes will not be kept"},
        {"write-protected save.db", fs::perms(0777), fs::perms(0444), "changes will not be kept"},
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
        }
    }
}

}  // namespace
