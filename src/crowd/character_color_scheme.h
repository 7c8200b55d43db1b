// Colour schemes: the material a crowd's members wear and the colour of its off-screen pointer.
#pragma once

#include <vector>

#include "crowd/color_scheme_name.h"
#include "engine/math.h"
#include "engine/mesh_renderer.h"

struct CharacterColorScheme {
    ColorSchemeName schemeName = ColorSchemeName::Blue;
    engine::Material characterMaterial;
    engine::Color indicatorPointerColor{1, 1, 1, 1};
    // Worn in the colour-vision mode: the schemes' colours of that mode stay apart under
    // protanopia, deuteranopia and tritanopia too. Defaults to the material's colour.
    engine::Color colorVisionColor{1, 1, 1, 1};
};

// Perceived difference of two colours (CIE76 distance in L*a*b* of their sRGB values): about 2.3 is
// just noticeable; crowds of one match keep at least kMinCrowdColorDistance apart.
float ColorDistance(engine::Color a, engine::Color b);
inline constexpr float kMinCrowdColorDistance = 40;

class CharacterColorSchemeContainer {
public:
    std::vector<CharacterColorScheme> characterColorSchemes;

    // The first scheme of that name, or null (no message).
    const CharacterColorScheme* GetColorScheme(ColorSchemeName name) const;
    // Null, with an error line, when the colour has no scheme.
    const engine::Material* GetTargetMaterial(ColorSchemeName name) const;
    // Opaque white, with an error line, when the colour has no scheme.
    engine::Color GetTargetColor(ColorSchemeName name) const;
};
