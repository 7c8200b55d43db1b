// What a crowd needs of the character that leads it. The arena's CharacterBase implements it; crowd
// tests use a small stand-in, so the crowd does not depend on the arena.
#pragma once

#include <cstdint>
#include <string>

#include "crowd/color_scheme_name.h"

struct CharacterColorScheme;

class CrowdOwner {
public:
    virtual ~CrowdOwner() = default;
    virtual ColorSchemeName BaseColorSchemeName() const = 0;
    // The scheme object of BaseColorSchemeName; null when the colour has none.
    virtual const ::CharacterColorScheme* CharacterColorScheme() const = 0;
    // Real power plus the character's additional power.
    virtual int32_t CurrentPower() const = 0;
    // The character's end (the crowd's health was destroyed).
    virtual void DestroyThis() = 0;
    // The small name tag over the crowd; empty shows none (the player's own crowd).
    virtual const std::string& NameTag() const {
        static const std::string none;
        return none;
    }
    // The player's own crowd: its labels are laid out first and always shown.
    virtual bool IsPlayersCrowd() const { return false; }
};
