// What the tests of a game run on a data folder read back: the levels it played and the files it
// left in the folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// The level of every stage line, in order.
inline std::vector<int> PlayedLevels(const std::string& out) {
    std::vector<int> levels;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        size_t at = line.find("\"level\":");
        if (at != std::string::npos) levels.push_back(std::stoi(line.substr(at + 8)));
    }
    return levels;
}

// The names in `dir` that start with `prefix` (every name when it is empty), sorted.
inline std::vector<std::string> FilesIn(const std::string& dir, const std::string& prefix = "") {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
