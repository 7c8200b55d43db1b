// What the game does with a save it did not write the way it expects: values it cannot read, a
// newer format, a database of another program, a second game on the same folder, a special file
// where a file of its own should be, and numbers out of range. The player's stored progress is
// never lost, and a line says what happened.
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data_dir.h"
#include "engine/sqlite_storage.h"
#include "run_binary.h"
#include "save_folder.h"

namespace save_guard {

namespace fs = std::filesystem;

void Exec(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The stored value as SQL writes it ('12abc', 9.0e+999, X'00FF', NULL), or "missing".
std::string Quoted(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string out = "missing";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT quote(value) FROM settings WHERE key = ?1", -1, &s, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

// A save at level 10 with 500 money.
void SaveAtLevelTen(const test_support::TempDir& dir) {
    auto s = engine::SqliteStorage::Open(dir.Path());
    ASSERT_TRUE(s->Settings().SetInt("CurrentLevel", 9));
    ASSERT_TRUE(s->Settings().SetInt("Money", 500));
}

RunResult Play(const test_support::TempDir& dir, int stages, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--stages", std::to_string(stages), "--result", "win",
                                     "--data-dir", dir.Path()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunThrong(args);
}

// A stored value the game cannot read plays as the default; before the game first writes over it
// the save is copied aside whole, so the player's value is still on disk.
TEST(SaveGuard, AnUnreadableValuePlaysTheDefaultAndIsKeptInACopy) {
    struct Case {
        const char* key;
        const char* value;  // SQL
        std::vector<int> levels;
    };
    const Case cases[] = {
        {"CurrentLevel", "'12abc'", {1, 2}},
        {"CurrentLevel", "x'00ff'", {1, 2}},
        {"Money", "9223372036854775807", {10, 11}},
        {"Money", "9e999", {10, 11}},
        {"Money", "NULL", {10, 11}},
        {"Money", "2.5", {10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        test_support::TempDir dir;
        SaveAtLevelTen(dir);
        Exec(dir / "save.db",
             "UPDATE settings SET value = " + std::string(c.value) + " WHERE key = '" + c.key + "'");
        const std::string stored = Quoted(dir / "save.db", c.key);

        RunResult r = Play(dir, 2);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(PlayedLevels(r.out), c.levels);
        EXPECT_NE(r.err.find("settings key '" + std::string(c.key) + "'"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("the save is copied aside before it is written over"), std::string::npos)
            << r.err;
        const std::vector<std::string> kept = FilesIn(dir.Path(), "save.db.kept-");
        ASSERT_EQ(kept.size(), 1u) << r.err;
        EXPECT_NE(r.err.find("kept a copy of " + (dir / "save.db") + " as " + (dir / kept[0])),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(Quoted(dir / kept[0], c.key), stored) << "the player's value, as it was";
        EXPECT_NE(Quoted(dir / "save.db", c.key), stored) << "the game's own value replaced it";
    }
}

// A save from a newer version plays from memory and its file is not touched; another program's
// database is moved aside whole and a fresh save starts.
TEST(SaveGuard, ANewerFormatIsNeverWrittenAndAForeignDatabaseIsKeptAside) {
    struct Case {
        const char* name;
        const char* sql;
        std::vector<int> levels;
        const char* message;
        const char* aside;  // the prefix of the file it is kept as, or empty when it stays
    };
    const Case cases[] = {
        {"newer format",
         "PRAGMA user_version = 999",
         {10, 11},
         " is from a newer version of the game (format 999, this version writes format 1); playing from "
         "it, changes will not be kept",
         ""},
        {"another program's tables",
         "CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB)",
         {1, 2},
         " is not a save of this game (it holds a table 'photos'); kept it as ",
         "save.db.foreign-"},
        {"a negative format",
         "PRAGMA user_version = -3",
         {1, 2},
         " is not a save of this game (format -3); kept it as ",
         "save.db.foreign-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        SaveAtLevelTen(dir);
        Exec(dir / "save.db", c.sql);
        const std::string before = dir.Read("save.db");

        RunResult r = Play(dir, 2);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(PlayedLevels(r.out), c.levels);
        EXPECT_NE(r.err.find("error: " + (dir / "save.db") + c.message), std::string::npos) << r.err;
        if (*c.aside) {
            const std::vector<std::string> aside = FilesIn(dir.Path(), c.aside);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(dir.Read(aside[0]), before) << "kept whole";
            EXPECT_NE(r.err.find(dir / aside[0]), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(dir.Read("save.db"), before) << "not written";
        }
    }
}

// A second game on a folder another holds does not start headless (exit 2) and writes nothing; the
// lock goes with the process that held it, however it ends.
TEST(SaveGuard, OneGameAtATimeOnADataFolder) {
    test_support::TempDir dir;
    SaveAtLevelTen(dir);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        engine::FolderLock lock(dir.Path());
        const char state = lock.GetState() == engine::FolderLock::State::Held ? 'h' : 'x';
        if (write(ready[1], &state, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    ASSERT_EQ(state, 'h');
    const std::string before = dir.Read("save.db");

    RunResult second = Play(dir, 2);
    EXPECT_EQ(second.exitCode, 2) << second.err;
    EXPECT_TRUE(PlayedLevels(second.out).empty());
    EXPECT_NE(
        second.err.find("error: another game is using this save (" + (dir / "save.db") + "); not starting"),
        std::string::npos)
        << second.err;
    EXPECT_EQ(dir.Read("save.db"), before);
    {
        engine::FolderLock mine(dir.Path());
        EXPECT_EQ(mine.GetState(), engine::FolderLock::State::TakenByAnother);
    }

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    RunResult after = Play(dir, 2);
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(PlayedLevels(after.out), (std::vector<int>{10, 11}));
}

// Makes `path` a special file of the given kind; false when this system will not.
bool MakeSpecial(const std::string& path, const std::string& kind) {
    if (kind == "FIFO") return mkfifo(path.c_str(), 0644) == 0;
    if (kind == "directory") return fs::create_directory(path);
    if (kind == "device") {
        std::error_code ec;
        fs::create_symlink("/dev/null", path, ec);
        return !ec;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof addr.sun_path) return false;
    path.copy(addr.sun_path, path.size());
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// A FIFO, socket, device or folder where one of the game's files belongs is refused at once, with
// a line naming it, and left as it is; the rest of the game goes on.
TEST(SaveGuard, ASpecialFileInPlaceOfAGameFileIsRefusedAtOnce) {
    struct Case {
        const char* file;
        std::vector<int> levels;
        const char* then;
    };
    const Case cases[] = {
        {"save.db", {1}, "); progress is kept in memory for this session only"},
        {"analytics.db", {10}, "); analytics events are kept in memory for this session only"},
        {"throng.log", {10}, "); logging to stderr only"},
        {"throng.lock", {10}, "); another game could use this save at the same time"},
    };
    for (const Case& c : cases) {
        for (const std::string kind : {"FIFO", "socket", "device", "directory"}) {
            SCOPED_TRACE(std::string(c.file) + " as a " + kind);
            test_support::TempDir dir;
            SaveAtLevelTen(dir);
            fs::remove(dir / c.file);
            ASSERT_TRUE(MakeSpecial(dir / c.file, kind));
            const fs::file_type type = fs::status(dir / c.file).type();

            RunResult r = Play(dir, 1);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(PlayedLevels(r.out), c.levels);
            const std::string line = (dir / c.file) + " (it is a " + kind + c.then;
            EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
            EXPECT_EQ(fs::status(dir / c.file).type(), type) << "left as it is";
            EXPECT_TRUE(FilesIn(dir.Path(), std::string(c.file) + ".damaged-").empty());
        }
    }
}

// The value of `field` (a number, or an object's member as "upgrades.speed") on every stage line.
std::vector<long long> Field(const std::string& out, const std::string& field) {
    std::vector<long long> values;
    std::istringstream lines(out);
    const size_t dot = field.find('.');
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"stage\":") == std::string::npos) continue;
        size_t at = line.find("\"" + field.substr(0, dot) + "\":");
        if (at == std::string::npos) continue;
        if (dot != std::string::npos) at = line.find("\"" + field.substr(dot + 1) + "\":", at);
        at = line.find(':', at);
        values.push_back(std::stoll(line.substr(at + 1)));
    }
    return values;
}

// Stored numbers out of their range play held to it (one warning) and stay stored until the game
// writes its own; the shop stops selling where an upgrade tops out, so any amount of money plays.
TEST(SaveGuard, OutOfRangeNumbersPlayHeldAndAnyMoneyPlays) {
    struct Case {
        const char* name;
        const char* sql;
        const char* result;  // "" for the autopilot's own play
        const char* warning;
        const char* key;          // checked on disk after the run
        const char* storedAfter;  // its value then, or "" when the game has written its own
        long long upgradesAfter;  // every upgrade's level after the first stage, or -1: not checked
    };
    const Case cases[] = {
        {"a billion money", "UPDATE settings SET value = 1000000000 WHERE key = 'Money'", "", "", "Money", "",
         50},
        {"negative money", "UPDATE settings SET value = -500 WHERE key = 'Money'", "win",
         "settings key 'Money' holds -500, which is below 0; read as 0", "Money", "", -1},
        {"a billion upgrade levels", "INSERT INTO settings VALUES('UpgradeSpeedLevel', 0, 1000000000)", "win",
         "settings key 'UpgradeSpeedLevel' holds 1000000000, which is above 50; read as 50",
         "UpgradeSpeedLevel", "1000000000", -1},
        {"negative rating", "INSERT INTO settings VALUES('Rating', 0, -9)", "win",
         "settings key 'Rating' holds -9, which is below 0; read as 0", "Rating", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        SaveAtLevelTen(dir);
        Exec(dir / "save.db", c.sql);
        std::vector<std::string> args = {"--headless", "--stages", "3", "--data-dir", dir.Path()};
        if (*c.result) args.insert(args.end(), {"--result", c.result});
        RunResult r = RunThrong(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(PlayedLevels(r.out), (std::vector<int>{10, 11, 12}));
        for (const char* field : {"money", "rating"}) {
            for (long long v : Field(r.out, field)) EXPECT_GE(v, 0) << field;
        }
        if (*c.warning) {
            EXPECT_NE(r.err.find("warning: " + std::string(c.warning)), std::string::npos) << r.err;
        }
        if (c.upgradesAfter >= 0) {
            for (const char* u : {"upgrades.speed", "upgrades.radius", "upgrades.start"}) {
                EXPECT_EQ(Field(r.out, u).at(0), c.upgradesAfter) << u;
            }
        }
        const std::string after = Quoted(dir / "save.db", c.key);
        if (*c.storedAfter) {
            EXPECT_EQ(after, c.storedAfter) << "kept until the game writes a value of its own";
        } else {
            EXPECT_NE(after.front(), '-') << after;
        }
    }
}

}  // namespace save_guard
