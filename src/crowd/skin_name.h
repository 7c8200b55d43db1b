// Crowd skins. The numbers are stored in the player's save: never renumber, only append.
#pragma once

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
