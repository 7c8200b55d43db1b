// Crowd skins. The numbers are stored in the player's save: never renumber, only append.
#pragma once

#include <string>

enum class SkinName : int {
    Soldier = 0,
    Zombie = 1,
    Venom = 2,
    BanBan = 3,
    HuggyWuggy = 4,
};

inline const char* ToString(SkinName value) {
    switch (value) {
        case SkinName::Soldier:
            return "Soldier";
        case SkinName::Zombie:
            return "Zombie";
        case SkinName::Venom:
            return "Venom";
        case SkinName::BanBan:
            return "BanBan";
        case SkinName::HuggyWuggy:
            return "HuggyWuggy";
    }
    return "Unknown";  // a number from a newer save or an edited file
}

// What a log line shows for a skin: its name, or its number when it has none (a value from a
// newer save), so the line still tells which value was asked for.
inline std::string NameForLog(SkinName value) {
    const int n = static_cast<int>(value);
    return n >= static_cast<int>(SkinName::Soldier) && n <= static_cast<int>(SkinName::HuggyWuggy)
               ? std::string(ToString(value))
               : std::to_string(n);
}
