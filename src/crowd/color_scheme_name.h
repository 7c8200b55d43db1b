// Crowd colours. The numbers are stored in the player's save: never renumber, only append.
#pragma once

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
