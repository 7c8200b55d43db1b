/*
 * Finds the data folder and reads files below it, reporting failures as DataError. Locate yields a
 * folder fit to be the constructor's root. LoadJson and LoadText both go through ReadBytes, which
 * checks path, existence, kind and size before it opens the file. Exists applies the same path
 * rule but answers false instead of throwing.
 */
#include "engine/assets.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

namespace {

bool IsDir(const fs::path& p) {
    // The error_code overload makes a missing or unreachable path plain false instead of an
    // exception.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::string ExecutableDir() {
    std::error_code ec;
    // Linux's link to the running binary; where it can't be read, the empty result makes Locate
    // skip this place.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Authored names stay inside data/: no absolute paths, no "..".
bool IsSafeRelative(const std::string& relativePath) {
    fs::path p(relativePath);
    if (relativePath.empty() || p.is_absolute()) return false;
    // Compared part by part, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::string Assets::Locate(const std::string& sourceDataDir) {
    if (const char* env = std::getenv("THRONG_ASSETS"); env && *env) {
        // An override that is set but isn't a folder throws instead of falling back, so a mistyped
        // path doesn't silently load other data. An empty one counts as unset.
        if (IsDir(env)) return env;
        throw DataError(std::string("data/: THRONG_ASSETS is set to ") + env + ", which is not a folder");
    }
    std::string exeDir = ExecutableDir();
    if (!exeDir.empty() && IsDir(fs::path(exeDir) / "data")) return (fs::path(exeDir) / "data").string();
    if (!sourceDataDir.empty() && IsDir(sourceDataDir)) return sourceDataDir;
    throw DataError(
        "data/: cannot find the data folder (next to the executable, in the source tree, or THRONG_ASSETS)");
}

Assets::Assets(std::string root) : root_(std::move(root)) {}

bool Assets::Exists(const std::string& relativePath) const {
    std::error_code ec;
    return IsSafeRelative(relativePath) && fs::is_regular_file(fs::path(root_) / relativePath, ec);
}

std::string Assets::ReadBytes(const std::string& relativePath) const {
    const std::string name = DisplayName(relativePath);
    if (!IsSafeRelative(relativePath)) throw DataError(name + ": not a path inside data/");
    fs::path full = fs::path(root_) / relativePath;
    std::error_code ec;
    if (!fs::exists(full, ec)) throw DataError(name + ": file not found");
    if (!fs::is_regular_file(full, ec)) throw DataError(name + ": not a file");
    // Checked before reading: a runaway file would otherwise be held whole in memory, then parsed.
    const auto size = fs::file_size(full, ec);
    if (!ec && size > JsonReader::kMaxFileBytes)
        throw DataError(name + ": the file is larger than " +
                        std::to_string(JsonReader::kMaxFileBytes >> 20) + " MB");
    std::ifstream in(full, std::ios::binary);
    if (!in) throw DataError(name + ": cannot read the file (" + std::strerror(errno) + ")");
    std::ostringstream bytes;
    // An empty file sets only the failbit of `bytes`, which isn't tested, so it reads as an empty
    // string.
    bytes << in.rdbuf();
    if (in.bad()) throw DataError(name + ": cannot read the file");
    return bytes.str();
}

JsonReader Assets::LoadJson(const std::string& relativePath) const {
    return JsonReader::Parse(ReadBytes(relativePath), DisplayName(relativePath));
}

std::string Assets::LoadText(const std::string& name) const {
    return ReadBytes(name + ".txt");
}

}  // namespace engine
