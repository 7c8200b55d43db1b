/*
 * Keeps finished matches as files and numbers them through a stored count. Store takes the next
 * number, writes the replay as the last one and, if won, under its number, then saves the count
 * and prunes old wins. A failed step goes through Failed, which logs once per archive and returns
 * false for Store to pass on.
 */
#include "app/replay_archive.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/data_dir.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

// "won-000123.replay" -> 123; 0 for any other name.
uint64_t WonNumber(const std::string& name) {
    // The tail holds up to 7 characters, one more than "replay", so "replays" is seen as
    // different.
    unsigned long long n = 0;
    char tail[8] = {};
    if (std::sscanf(name.c_str(), "won-%llu.%7s", &n, tail) != 2 || std::string(tail) != "replay") return 0;
    return n;
}

std::string WonName(uint64_t match) {
    char name[40];
    std::snprintf(name, sizeof name, "won-%06llu.replay", static_cast<unsigned long long>(match));
    return name;
}

}  // namespace

ReplayArchive::ReplayArchive(std::string dataDir)
    : dataDir_(std::move(dataDir)), folder_((fs::path(dataDir_) / "replays").string()) {}

uint64_t ReplayArchive::ReadCount() const {
    std::ifstream in(fs::path(folder_) / "count");
    unsigned long long n = 0;
    if (in >> n) return n;
    // No count (or a damaged one): after the newest won match kept.
    uint64_t newest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        newest = std::max(newest, WonNumber(it->path().filename().string()));
    return newest;
}

void ReplayArchive::Prune(uint64_t match) const {
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const uint64_t n = WonNumber(it->path().filename().string());
        std::error_code removeError;
        // With match 25, wins up to 5 go and 6 to 25 stay. Adding to n avoids the unsigned
        // wraparound that match - kWonKept would have below 20.
        if (n > 0 && n + kWonKept <= match) fs::remove(it->path(), removeError);
    }
}

bool ReplayArchive::Failed(const std::string& what) {
    if (!warned_) {
        const std::string line = "replays: could not write " + what + "; this session's matches are not kept";
        // In a read-only folder the save's line has said it for the whole folder.
        if (engine::IsReadOnlyFolder(dataDir_))
            engine::Log::Info(line);
        else
            engine::Log::Warning(line);
    }
    warned_ = true;
    return false;
}

bool ReplayArchive::Store(const engine::Replay& replay, bool won) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return Failed(folder_);
    const uint64_t match = ReadCount() + 1;
    const std::string bytes = engine::EncodeReplay(replay);
    const std::string last = (fs::path(folder_) / "last.replay").string();
    if (!engine::WriteReplayFile(last, bytes)) return Failed(last);
    if (won) {
        const std::string file = (fs::path(folder_) / WonName(match)).string();
        if (!engine::WriteReplayFile(file, bytes)) return Failed(file);
    }
    {
        // Written after the replays, so a failure before this leaves the old count and the next
        // match takes the same number.
        std::ofstream out(fs::path(folder_) / "count", std::ios::trunc);
        out << match << "\n";
        if (!out) return Failed(folder_ + "/count");
    }
    Prune(match);
    return true;
}
