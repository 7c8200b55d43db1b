// Icons of the results screens, drawn by code (see icons.h): a star, a trophy, a dozen invented
// flags (stripes and simple emblems) and four stickers.
#include <cmath>

#include "render/icons.h"
#include "ui/results/results_sprites.h"

namespace render {

namespace {

using namespace icon;

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kOutline{0.12f, 0.13f, 0.18f, 1};

// Splits 0xRRGGBB into channels from 0 to 1, always opaque: 0xF5B921 holds 245, 185 and 33, which
// gives about 0.96, 0.73 and 0.13.
Rgba Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

// A 3:2 flag with rounded corners and a dark rim; `field` gives the colour inside at (u, v) in
// [-1, 1] of the flag.
template <class Field>
IconPaint Flag(Field field) {
    // The field is captured by value because the painter is called after the function that made it
    // has returned.
    return [field](float x, float y) {
        const float d = Box(x, y, 0, 0, 0.9f, 0.6f, 0.1f);
        // Points outside the flag ask the field for a colour too, up to about v = 1.67 at the edge
        // of the cell. The coverage below hides the answer, but a field has to cope with such
        // values.
        Rgba c = field(x / 0.9f, y / 0.6f);
        c = Paint(c, Cov(d));
        // The rim lies 0.035 to each side of the edge and goes on last, so it covers the line
        // where the field is cut off.
        return Over(Paint(kOutline, Stroke(d, 0.035f)), c);
    };
}

IconPaint Tricolor(unsigned a, unsigned b, unsigned c, bool vertical) {
    return Flag([=](float u, float v) {
        // y points up, so negating v makes a the top band: v = 0.5 gives t = -0.5, which is below
        // -1/3. With upright bands a is on the left.
        const float t = vertical ? u : -v;
        return Hex(t < -1.0f / 3 ? a : (t < 1.0f / 3 ? b : c));
    });
}

IconPaint Nordic(unsigned field, unsigned cross) {
    return Flag([=](float u, float v) {
        // The two limits differ because u and v are scaled differently: 0.14 * 0.9 = 0.126 and 0.2
        // * 0.6 = 0.12, so both arms look about equally thick.
        const bool onCross = std::fabs(u + 0.3f) < 0.14f || std::fabs(v) < 0.2f;
        return Hex(onCross ? cross : field);
    });
}

IconPaint Sun(unsigned field, unsigned disc) {
    return Flag([=](float u, float v) {
        // Back to cell units, or the disc would be squashed to an ellipse and the edge ramp of Cov
        // would have the wrong width.
        const float d = Circle(u * 0.9f, v * 0.6f, 0, 0, 0.32f);
        return Over(Paint(Hex(disc), Cov(d)), Hex(field));
    });
}

IconPaint StarFlag(unsigned field, unsigned top, unsigned star) {
    return Flag([=](float u, float v) {
        const Rgba bg = Hex(v > 0 ? top : field);
        return Over(Paint(Hex(star), Cov(Star(u * 0.9f, v * 0.6f, -0.42f, 0.05f, 0.3f, 0.45f, 5))), bg);
    });
}

void AddFlags(std::vector<IconDef>& out) {
    const int f = sprites::results::kFlagFirst;
    out.push_back({f + 0, Tricolor(0x2456C8, 0xF4F4F4, 0xD8343C, true)});
    out.push_back({f + 1, Tricolor(0x1E9A4E, 0xF4F4F4, 0xF08A1C, true)});
    out.push_back({f + 2, Tricolor(0xD8343C, 0xF4F4F4, 0xD8343C, false)});
    out.push_back({f + 3, Tricolor(0x222222, 0xD8343C, 0xF2C21B, false)});
    out.push_back({f + 4, Nordic(0x2456C8, 0xF2C21B)});
    out.push_back({f + 5, Nordic(0xD8343C, 0xF4F4F4)});
    out.push_back({f + 6, Sun(0xF4F4F4, 0xD8343C)});
    out.push_back({f + 7, Sun(0x1E9A4E, 0xF2C21B)});
    out.push_back({f + 8, StarFlag(0xD8343C, 0xD8343C, 0xF2C21B)});
    out.push_back({f + 9, StarFlag(0xF4F4F4, 0x2456C8, 0xF4F4F4)});
    out.push_back(
        {f + 10, Flag([](float u, float v) { return Hex(u * 0.6f + v * 0.9f > 0 ? 0x1E9A4E : 0x2F2F8F); })});
    out.push_back({f + 11, Flag([](float u, float v) {
                       // A triangle on the left edge: at v = 0 it reaches u = -0.1, and at v = 1
                       // or -1 it has shrunk to nothing at u = -1.
                       const bool chevron = u + 1 < 0.9f * (1 - std::fabs(v));
                       return Hex(chevron ? 0xF4F4F4 : (v > 0 ? 0x2456C8 : 0xF2C21B));
                   })});
}

Rgba Trophy(float x, float y) {
    const Rgba gold = Hex(0xF5B921), shade = Hex(0xD68A10);
    // Keeps what lies both in the circle and below y = 0.8. The rim box is centred at that height
    // and covers the cut.
    const float bowl = std::fmax(Circle(x, y, 0, 0.42f, 0.5f), y - 0.8f);
    const float rim = Box(x, y, 0, 0.8f, 0.54f, 0.07f, 0.03f);
    // Stroke returns a coverage, not a distance, so the union is the larger value here, while bowl
    // and rim are joined with fmin. For the same reason handles goes into Paint without Cov.
    const float handles = std::fmax(Stroke(Circle(x, y, -0.5f, 0.5f, 0.22f), 0.06f),
                                    Stroke(Circle(x, y, 0.5f, 0.5f, 0.22f), 0.06f));
    const float stem = Box(x, y, 0, -0.28f, 0.09f, 0.25f);
    const float base = Box(x, y, 0, -0.68f, 0.4f, 0.12f, 0.04f);
    Rgba c{};
    c = Over(Paint(shade, Cov(base)), c);
    c = Over(Paint(shade, Cov(stem)), c);
    c = Over(Paint(gold, handles), c);
    // Goes on after the handles, so the bowl hides the parts of the rings that run into it.
    c = Over(Paint(gold, Cov(std::fmin(bowl, rim))), c);
    return Over(Paint(kWhite, Cov(Star(x, y, 0, 0.38f, 0.24f, 0.45f, 5)) * 0.9f), c);
}

Rgba Burst(float x, float y) {
    const float d = Star(x, y, 0, 0, 0.95f, 0.72f, 12);
    Rgba c = Over(Paint(kOutline, Stroke(d, 0.04f)), Paint(Hex(0xFF6A3D), Cov(d)));
    return Over(Paint(Hex(0xFFE14D), Cov(Star(x, y, 0, 0, 0.45f, 0.45f, 5))), c);
}

Rgba Crown(float x, float y) {
    const float pts[] = {-0.8f, -0.5f, -0.85f, 0.45f, -0.42f, 0.05f, 0,
                         0.7f,  0.42f, 0.05f,  0.85f, 0.45f,  0.8f,  -0.5f};
    const float d = Polygon(x, y, pts, 7);
    Rgba c = Over(Paint(kOutline, Stroke(d, 0.04f)), Paint(Hex(0xF5B921), Cov(d)));
    c = Over(Paint(Hex(0xD8343C), Cov(Circle(x, y, 0, -0.15f, 0.13f))), c);
    // The band starts at y = -0.53 and the outline of the crown reaches down to -0.54, so no gap
    // shows between them.
    return Over(Paint(Hex(0x2456C8), Cov(Box(x, y, 0, -0.62f, 0.82f, 0.09f, 0.05f))), c);
}

Rgba Heart(float x, float y) {
    const float lobes = std::fmin(Circle(x, y, -0.36f, 0.25f, 0.42f), Circle(x, y, 0.36f, 0.25f, 0.42f));
    const float pts[] = {-0.76f, 0.12f, 0.76f, 0.12f, 0, -0.85f};
    const float d = std::fmin(lobes, Polygon(x, y, pts, 3));
    Rgba c = Over(Paint(kOutline, Stroke(d, 0.04f)), Paint(Hex(0xF0407A), Cov(d)));
    return Over(Paint(Rgba{1, 1, 1, 0.8f}, Cov(Circle(x, y, -0.4f, 0.38f, 0.12f))), c);
}

Rgba Bolt(float x, float y) {
    const float pts[] = {0.15f, 0.95f,  -0.55f, -0.1f, -0.05f, -0.1f,
                         -0.2f, -0.95f, 0.55f,  0.15f, 0.05f,  0.15f};
    const float d = Polygon(x, y, pts, 6);
    return Over(Paint(kOutline, Stroke(d, 0.045f)), Paint(Hex(0xFFD23F), Cov(d)));
}

}  // namespace

void AddResultsIcons(std::vector<IconDef>& out) {
    out.push_back({sprites::results::kStar, [](float x, float y) {
                       // Moved down by 0.05 because a star with one tip up reaches higher than it
                       // goes low. It now spans y from 0.90 to about -0.82.
                       return Paint(kWhite, Cov(Star(x, y, 0, -0.05f, 0.95f, 0.48f, 5)));
                   }});
    out.push_back({sprites::results::kTrophy, Trophy});
    AddFlags(out);
    const int s = sprites::results::kStickerFirst;
    out.push_back({s + 0, Burst});
    out.push_back({s + 1, Crown});
    out.push_back({s + 2, Heart});
    out.push_back({s + 3, Bolt});
}

}  // namespace render
