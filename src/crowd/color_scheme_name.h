// Crowd colours. The numbers are stored in the player's save: never renumber, only append.
#pragma once

#include <string>

enum class ColorSchemeName : int {
    Blue = 0,
    Brown = 1,
    Green = 2,
    GreenBlue = 3,
    Orange = 4,
    Purple = 5,
    Red = 6,
    Yellow = 7,
    DarkBlue = 8,
};

inline const char* ToString(ColorSchemeName value) {
    switch (value) {
        case ColorSchemeName::Blue:
            return "Blue";
        case ColorSchemeName::Brown:
            return "Brown";
        case ColorSchemeName::Green:
            return "Green";
        case ColorSchemeName::GreenBlue:
            return "GreenBlue";
        case ColorSchemeName::Orange:
            return "Orange";
        case ColorSchemeName::Purple:
            return "Purple";
        case ColorSchemeName::Red:
            return "Red";
        case ColorSchemeName::Yellow:
            return "Yellow";
        case ColorSchemeName::DarkBlue:
            return "DarkBlue";
    }
    return "Unknown";  // a number from a newer save or an edited file
}

// What a log line shows for a colour: its name, or its number when it has none (a value from a
// newer save), so the line still tells which value was asked for.
inline std::string NameForLog(ColorSchemeName value) {
    const int n = static_cast<int>(value);
    return n >= static_cast<int>(ColorSchemeName::Blue) && n <= static_cast<int>(ColorSchemeName::DarkBlue)
               ? std::string(ToString(value))
               : std::to_string(n);
}
