// Icons of the hud screens, drawn by code (see icons.h).
#include <algorithm>
#include <cmath>

#include "render/icons.h"
#include "ui/hud/hud_sprites.h"

namespace render {

namespace {

using icon::Box;
using icon::Circle;
using icon::Cov;
using icon::Over;
using icon::Paint;
using icon::Segment;
using icon::Stroke;

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kInk{0.12f, 0.13f, 0.18f, 1};

// Coloured: a bone-white skull with a dark outline and dark eyes (reads on any background).
Rgba Skull(float x, float y) {
    // The smaller of two signed distances is the distance of their union, so the round cranium and
    // the jaw box become one shape here.
    const float head = std::min(Circle(x, y, 0, 0.18f, 0.68f), Box(x, y, 0, -0.42f, 0.4f, 0.3f, 0.12f));
    const float eyes = std::min(Circle(x, y, -0.27f, 0.12f, 0.19f), Circle(x, y, 0.27f, 0.12f, 0.19f));
    const float nose = Segment(x, y, 0, -0.1f, 0, -0.2f, 0.06f);
    const float teeth = std::min(Segment(x, y, -0.13f, -0.5f, -0.13f, -0.68f, 0.04f),
                                 Segment(x, y, 0.13f, -0.5f, 0.13f, -0.68f, 0.04f));
    // Layers go from back to front. Subtracting 0.09 from a distance grows the shape by that much,
    // so this ink copy shows as a rim once the bone colour covers its middle.
    Rgba c = Paint(kInk, Cov(head - 0.09f));
    c = Over(Paint({0.96f, 0.95f, 0.9f, 1}, Cov(head)), c);
    return Over(Paint(kInk, Cov(std::min({eyes, nose, teeth}))), c);
}

// Coloured: a gold cup with handles on a stand.
Rgba Trophy(float x, float y) {
    const float cupXY[] = {-0.55f, 0.75f,  0.55f,  0.75f,  0.4f,  0.05f,
                           0.12f,  -0.12f, -0.12f, -0.12f, -0.4f, 0.05f};
    const float cup = icon::Polygon(x, y, cupXY, 6);
    // fabs turns each circle's distance into a distance from its rim, and the 0.07 taken off at
    // the end makes that a ring 0.14 thick. The parts of the rings that fall inside the cup vanish
    // in the union below.
    const float handles = std::min(std::fabs(Circle(x, y, -0.55f, 0.42f, 0.24f)),
                                   std::fabs(Circle(x, y, 0.55f, 0.42f, 0.24f))) -
                          0.07f;
    const float stem = Box(x, y, 0, -0.32f, 0.1f, 0.22f);
    const float base = Box(x, y, 0, -0.68f, 0.42f, 0.13f, 0.05f);
    const float shape = std::min({cup, stem, base, handles});
    const Rgba gold{1, 0.76f, 0.15f, 1};
    Rgba c = Paint(kInk, Cov(shape - 0.08f));
    c = Over(Paint(gold, Cov(shape)), c);
    return Over(Paint({1, 0.93f, 0.6f, 1}, Cov(Box(x, y, -0.22f, 0.45f, 0.06f, 0.22f, 0.06f))), c);
}

Rgba PauseBars(float x, float y) {
    const float bars =
        std::min(Box(x, y, -0.28f, 0, 0.14f, 0.55f, 0.06f), Box(x, y, 0.28f, 0, 0.14f, 0.55f, 0.06f));
    return Paint(kWhite, Cov(bars));
}

float Speaker(float x, float y) {
    const float xy[] = {-0.75f, -0.25f, -0.4f, -0.25f, 0.05f,  -0.65f,
                        0.05f,  0.65f,  -0.4f, 0.25f,  -0.75f, 0.25f};
    return icon::Polygon(x, y, xy, 6);
}

Rgba SoundOn(float x, float y) {
    float d = Speaker(x, y);
    // Two arcs on the right side only.
    if (x > 0.12f) {
        for (float r : {0.38f, 0.66f}) d = std::min(d, std::fabs(Circle(x, y, 0.02f, 0, r)) - 0.065f);
        // Cuts the outer arc flat at y = 0.62 and -0.62, since its ring would reach 0.66 + 0.065 =
        // 0.725. The inner one ends at 0.445 and is not touched.
        d = std::max(d, std::fabs(y) - 0.62f);
    }
    return Paint(kWhite, Cov(d));
}

// Two diagonal strokes through (cx, 0), with r as half the side of their square. The round ends
// add 0.07, so the cross of SoundOff spans x from 0.18 to 0.82.
float Cross(float x, float y, float cx, float r) {
    return std::min(Segment(x, y, cx - r, -r, cx + r, r, 0.07f), Segment(x, y, cx - r, r, cx + r, -r, 0.07f));
}

Rgba SoundOff(float x, float y) {
    return Paint(kWhite, Cov(std::min(Speaker(x, y), Cross(x, y, 0.5f, 0.25f))));
}

float Phone(float x, float y, float cx) {
    const float body = Box(x, y, cx, 0, 0.3f, 0.62f, 0.1f);
    // The larger of a distance and a negated one subtracts the second shape, which leaves a frame
    // with a see-through screen. The window sits 0.04 above the middle, so the frame is 0.21 thick
    // below and 0.13 above.
    return std::max(body, -Box(x, y, cx, 0.04f, 0.2f, 0.45f, 0.04f));
}

Rgba Vibration(float x, float y) {
    float d = Phone(x, y, 0);
    for (float s : {-1.0f, 1.0f}) {
        d = std::min(d, Segment(x, y, s * 0.5f, 0.35f, s * 0.62f, 0.12f, 0.05f));
        d = std::min(d, Segment(x, y, s * 0.62f, 0.12f, s * 0.5f, -0.12f, 0.05f));
        d = std::min(d, Segment(x, y, s * 0.5f, -0.12f, s * 0.62f, -0.35f, 0.05f));
    }
    return Paint(kWhite, Cov(d));
}

Rgba VibrationOff(float x, float y) {
    return Paint(kWhite, Cov(std::min(Phone(x, y, -0.2f), Cross(x, y, 0.52f, 0.22f))));
}

// Tint it: a ring with a faint fill.
Rgba JoystickRing(float x, float y) {
    const float d = Circle(x, y, 0, 0, 0.88f);
    return Over(Paint(kWhite, Stroke(d, 0.07f)), Paint({1, 1, 1, 0.18f}, Cov(d)));
}

// Tint it: a solid knob with a brighter rim.
Rgba JoystickKnob(float x, float y) {
    const float d = Circle(x, y, 0, 0, 0.9f);
    // Stroke is centred on the distance it gets, so the 0.06 added moves the rim inwards: it
    // covers radii 0.78 to 0.9 and ends flush with the disc.
    return Over(Paint(kWhite, Stroke(d + 0.06f, 0.06f)), Paint({1, 1, 1, 0.8f}, Cov(d)));
}

// Tint it: a round body with a tip to the right (the pointer of an off-screen bot, the threat arrow).
Rgba Arrow(float x, float y) {
    const float tip[] = {0.95f, 0, 0.15f, 0.6f, 0.15f, -0.6f};
    const float d = std::min(Circle(x, y, -0.2f, 0, 0.62f), icon::Polygon(x, y, tip, 3));
    return Over(Paint(kWhite, Cov(d)), Paint({0, 0, 0, 0.35f}, Cov(d - 0.07f)));
}

Rgba Play(float x, float y) {
    const float xy[] = {-0.4f, 0.6f, 0.62f, 0, -0.4f, -0.6f};
    return Paint(kWhite, Cov(icon::Polygon(x, y, xy, 3) - 0.04f));
}

Rgba Home(float x, float y) {
    const float roof[] = {-0.75f, 0.05f, 0, 0.72f, 0.75f, 0.05f};
    float d = std::min(icon::Polygon(x, y, roof, 3), Box(x, y, 0, -0.3f, 0.5f, 0.38f));
    // The box goes down to -0.70, below the end of the walls at -0.68, so the opening cuts right
    // through the bottom edge.
    d = std::max(d, -Box(x, y, 0, -0.45f, 0.15f, 0.25f));  // the door
    return Paint(kWhite, Cov(d));
}

// A globe: a ring, its equator and one meridian.
Rgba Globe(float x, float y) {
    float d = Stroke(Circle(x, y, 0, 0, 0.68f), 0.08f);
    d = std::min(d, Segment(x, y, -0.68f, 0, 0.68f, 0, 0.07f));
    // Scaling x by 2.2 squeezes the circle to an ellipse about 0.31 wide on each side. The
    // distance is scaled too, so the line has a half width of 0.08 at the poles but about 0.036 at
    // the equator.
    d = std::min(d, Stroke(std::hypot(x * 2.2f, y) - 0.68f, 0.08f));
    return Paint(kWhite, Cov(d));
}

// A small and a large "T": the text size.
Rgba TextSize(float x, float y) {
    const float small =
        std::min(Box(x, y, -0.42f, 0.05f, 0.22f, 0.06f), Box(x, y, -0.42f, -0.22f, 0.06f, 0.27f));
    const float large =
        std::min(Box(x, y, 0.25f, 0.55f, 0.42f, 0.08f), Box(x, y, 0.25f, -0.05f, 0.09f, 0.6f));
    return Paint(kWhite, Cov(std::min(small, large)));
}

// An eye: the colour vision.
Rgba Eye(float x, float y) {
    // The common part of two circles of radius 0.8, shifted by 0.45 up and down, is a lens: 0.8 -
    // 0.45 = 0.35 high and about 0.66 wide, each measured from the centre.
    const float lid = std::max(Circle(x, y, 0, -0.45f, 0.8f), Circle(x, y, 0, 0.45f, 0.8f));
    const float outline = Stroke(lid, 0.07f);
    return Paint(kWhite, Cov(std::min(outline, Circle(x, y, 0, 0, 0.2f))));
}

// A wave: the motion.
Rgba Wave(float x, float y) {
    // This measures straight up and down, not across the line, so the wave gets thinner where it
    // is steep.
    const float d = std::fabs(y - 0.3f * std::sin(x * 4.2f)) - 0.08f;
    // 4.2 * 0.75 is 3.15, close to pi, so the cut at both sides leaves about one full period.
    return Paint(kWhite, Cov(std::max(d, std::fabs(x) - 0.75f)));
}

}  // namespace

// Only appends; no icon is painted here. The functions keep no state of their own, but Cov and
// Stroke depend on the texel size, so SetTexel has to run before an icon is evaluated.
void AddHudIcons(std::vector<IconDef>& out) {
    out.push_back({hud_sprites::kSkull, Skull});
    out.push_back({hud_sprites::kTrophy, Trophy});
    out.push_back({hud_sprites::kPause, PauseBars});
    out.push_back({hud_sprites::kSoundOn, SoundOn});
    out.push_back({hud_sprites::kSoundOff, SoundOff});
    out.push_back({hud_sprites::kVibration, Vibration});
    out.push_back({hud_sprites::kVibrationOff, VibrationOff});
    out.push_back({hud_sprites::kJoystickRing, JoystickRing});
    out.push_back({hud_sprites::kJoystickKnob, JoystickKnob});
    out.push_back({hud_sprites::kArrow, Arrow});
    out.push_back({hud_sprites::kPlay, Play});
    out.push_back({hud_sprites::kHome, Home});
    out.push_back({hud_sprites::kLanguage, Globe});
    out.push_back({hud_sprites::kTextSize, TextSize});
    out.push_back({hud_sprites::kColorVision, Eye});
    out.push_back({hud_sprites::kMotion, Wave});
}

}  // namespace render
