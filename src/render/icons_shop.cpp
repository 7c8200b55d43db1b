// Icons of the before-match screen, drawn by code (see icons.h): lock, upgrade icons, advert face,
// swatch, selection frame, section icons, the hint's hand and track, and a small figure per skin.
#include <algorithm>
#include <cmath>

#include "render/icons.h"
#include "ui/shop/shop_sprites.h"

namespace render {
namespace {

using namespace icon;

constexpr Rgba kInk{0.12f, 0.14f, 0.22f, 1};
constexpr Rgba kWhite{1, 1, 1, 1};

Rgba Hex(unsigned rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// Paints layers bottom-up: each call puts one shape over what is there.
struct Canvas {
    // The colour of one single point, not a picture: a painter makes a new Canvas for each call.
    // It starts fully transparent, so points that no layer touches stay empty.
    Rgba out{};
    void Fill(float d, Rgba c) { out = Over(Paint(c, Cov(d)), out); }
    // A band of half width w centred on the edge, so half of it lies outside the shape. A Segment
    // of half width 0 has no negative distance, and here becomes a stroke of half width w with
    // round ends.
    void Line(float d, float w, Rgba c) { out = Over(Paint(c, Stroke(d, w)), out); }
    // A shape with a dark outline, so it reads on any background.
    void Outlined(float d, Rgba c, float w = 0.05f) {
        // The ink copy is grown by w and goes first. The colour then covers its middle, so the rim
        // lies wholly outside and the shape keeps its size.
        Fill(d - w, kInk);
        Fill(d, c);
    }
};

// Works on distances, before painting, so joined parts share one rim. The painters below use
// std::max for the opposite: it keeps the common part of two shapes, or cuts one away when its
// distance is negated.
float Union(float a, float b) {
    return std::min(a, b);
}

Rgba Lock(float x, float y) {
    Canvas c;
    const float arch = std::max(Circle(x, y, 0, 0.18f, 0.36f), -(y - 0.18f));  // upper half ring
    const float legs =
        Union(Segment(x, y, -0.36f, 0.18f, -0.36f, -0.1f, 0), Segment(x, y, 0.36f, 0.18f, 0.36f, -0.1f, 0));
    c.Line(Union(std::fabs(arch), legs), 0.16f, kInk);
    c.Line(Union(std::fabs(arch), legs), 0.1f, Hex(0xB8C0D0));
    // Goes on after the shackle to hide the lower ends of its legs, which run down to y = -0.1
    // while the body starts at 0.1.
    c.Outlined(Box(x, y, 0, -0.35f, 0.62f, 0.45f, 0.14f), Hex(0xFFB020), 0.07f);
    c.Fill(Union(Circle(x, y, 0, -0.28f, 0.12f), Segment(x, y, 0, -0.3f, 0, -0.55f, 0.06f)), kInk);
    return c.out;
}

Rgba Shoe(float x, float y) {
    Canvas c;
    for (int k = 0; k < 3; ++k) {
        // Three streaks at y = 0.25, -0.05 and -0.35, each ending 0.08 further right than the one
        // above. They are painted first so that the shoe covers their right ends.
        const float ly = 0.25f - 0.3f * static_cast<float>(k);
        c.Fill(Segment(x, y, -0.98f, ly, -0.72f + 0.08f * static_cast<float>(k), ly, 0.06f), Hex(0x7FD4FF));
    }
    const float shoe[] = {-0.62f, -0.45f, 0.82f, -0.45f, 0.86f, -0.22f, 0.35f,
                          -0.05f, 0.12f,  0.5f,  -0.5f,  0.5f,  -0.62f, 0.0f};
    c.Outlined(Polygon(x, y, shoe, 7) - 0.04f, Hex(0xFF4B4B), 0.06f);
    c.Fill(Box(x, y, 0.1f, -0.5f, 0.78f, 0.1f, 0.08f), kWhite);
    c.Line(Segment(x, y, -0.05f, 0.05f, 0.3f, -0.05f, 0), 0.04f, kWhite);
    c.Line(Segment(x, y, 0.0f, 0.22f, 0.22f, 0.15f, 0), 0.04f, kWhite);
    return c.out;
}

Rgba Magnet(float x, float y) {
    Canvas c;
    const float bow = std::max(std::fabs(Circle(x, y, 0, 0, 0.45f)) - 0.2f, y);  // lower half band
    const float legs = Union(Box(x, y, -0.45f, 0.3f, 0.2f, 0.3f), Box(x, y, 0.45f, 0.3f, 0.2f, 0.3f));
    const float body = Union(bow, legs);
    c.Fill(body - 0.06f, kInk);
    c.Fill(body, Hex(0xE53935));
    c.Fill(Union(Box(x, y, -0.45f, 0.52f, 0.2f, 0.1f), Box(x, y, 0.45f, 0.52f, 0.2f, 0.1f)), Hex(0xECEFF4));
    for (float r : {0.8f, 0.95f})
        c.Line(std::max(Circle(x, y, 0, 0.62f, r - 0.5f), -(y - 0.75f)), 0.03f, Hex(0xFFD23F));
    return c.out;
}

// Head and torso are 0.02 * s apart, while the rim is 0.05 at every scale, so ink fills the gap
// and marks the neck. For the front figure of Crowd, with s = 1.2, the gap is 0.024.
void Figure(Canvas& c, float x, float y, float cx, float cy, float s, Rgba body) {
    const float head = Circle(x, y, cx, cy + 0.42f * s, 0.22f * s);
    const float torso = Box(x, y, cx, cy - 0.12f * s, 0.26f * s, 0.3f * s, 0.14f * s);
    c.Outlined(Union(head, torso), body, 0.05f);
}

Rgba Crowd(float x, float y) {
    Canvas c;
    Figure(c, x, y, -0.5f, -0.2f, 0.9f, Hex(0x5C8DFF));
    Figure(c, x, y, 0.5f, -0.2f, 0.9f, Hex(0x5C8DFF));
    Figure(c, x, y, 0, -0.1f, 1.2f, Hex(0x2F6BFF));
    const float plus = Union(Box(x, y, 0.62f, 0.62f, 0.26f, 0.08f), Box(x, y, 0.62f, 0.62f, 0.08f, 0.26f));
    c.Outlined(plus, Hex(0x3CCB5A), 0.05f);
    return c.out;
}

// Continues from the colour in under instead of an empty canvas, so a disc can be set on a
// finished picture, as AdFace does. The triangle scales with r: for r = 0.9 at the origin it runs
// from x = -0.288 to 0.45.
Rgba PlayDisc(float x, float y, float cx, float cy, float r, Rgba disc, Rgba tri, const Rgba& under) {
    Canvas c;
    c.out = under;
    c.Fill(Circle(x, y, cx, cy, r), disc);
    const float t[] = {cx - 0.32f * r, cy + 0.45f * r, cx + 0.5f * r, cy, cx - 0.32f * r, cy - 0.45f * r};
    c.Fill(Polygon(x, y, t, 3), tri);
    return c.out;
}

Rgba AdFace(float x, float y) {
    Canvas c;
    const float face = Box(x, y, 0, 0, 0.97f, 0.97f, 0.16f);
    c.Fill(face, Hex(0x2FA84A));
    // Ends at y = -0.85 while the face goes down to -0.97, which leaves a strip of the darker
    // colour 0.12 high as a lower lip.
    c.Fill(Box(x, y, 0, 0.06f, 0.97f, 0.91f, 0.16f), Hex(0x3CCB5A));
    c.Fill(Box(x, y, 0, 0.5f, 0.85f, 0.4f, 0.14f), Hex(0x56D872));
    return PlayDisc(x, y, 0, -0.55f, 0.2f, kWhite, Hex(0x2FA84A), c.out);
}

Rgba Swatch(float x, float y) {
    Canvas c;
    c.Fill(Circle(x, y, 0, 0, 0.86f), {0.7f, 0.7f, 0.7f, 1});
    c.Fill(Circle(x, y, 0, 0, 0.74f), kWhite);
    return c.out;
}

Rgba Frame(float x, float y) {
    Canvas c;
    // The line covers 0.83 to 0.97 from the centre, so it fits the cell, and the middle stays
    // transparent.
    c.Line(Box(x, y, 0, 0, 0.9f, 0.9f, 0.16f), 0.07f, kWhite);
    return c.out;
}

Rgba Shirt(float x, float y) {
    Canvas c;
    // The points start at the left sleeve, pass the neck notch at (0, 0.52) and return along the
    // hem. The left and right sides mirror each other, so points have to be changed in pairs.
    const float shirt[] = {-0.9f, 0.35f,  -0.42f, 0.72f,  -0.16f, 0.72f, 0.0f,   0.52f, 0.16f,
                           0.72f, 0.42f,  0.72f,  0.9f,   0.35f,  0.66f, 0.02f,  0.46f, 0.16f,
                           0.46f, -0.78f, -0.46f, -0.78f, -0.46f, 0.16f, -0.66f, 0.02f};
    c.Outlined(Polygon(x, y, shirt, 13), Hex(0xFFD23F), 0.07f);
    c.Fill(Star(x, y, 0, -0.2f, 0.26f, 0.45f, 5), Hex(0xFF7A2F));
    return c.out;
}

Rgba PowerUp(float x, float y) {
    Canvas c;
    const float arrow[] = {0,      0.9f,   0.7f,   0.15f,  0.28f, 0.15f, 0.28f,
                           -0.85f, -0.28f, -0.85f, -0.28f, 0.15f, -0.7f, 0.15f};
    c.Outlined(Polygon(x, y, arrow, 7), Hex(0xFFD23F), 0.08f);
    // Adding 0.2 shrinks a shape: only points deeper than 0.2 still count as inside. The shaft,
    // 0.28 to each side, keeps a light core of 0.08 to each side.
    c.Fill(Polygon(x, y, arrow, 7) + 0.2f, Hex(0xFFE88A));
    return c.out;
}

Rgba Hand(float x, float y) {
    Canvas c;
    const float finger = Segment(x, y, -0.05f, 0.05f, -0.05f, 0.78f, 0.15f);
    const float palm = Box(x, y, 0.08f, -0.35f, 0.42f, 0.4f, 0.22f);
    const float thumb = Segment(x, y, -0.3f, -0.2f, -0.58f, 0.08f, 0.13f);
    const float knuckles = Union(Circle(x, y, 0.28f, 0.02f, 0.15f), Circle(x, y, 0.46f, -0.08f, 0.13f));
    const float hand = Union(Union(finger, palm), Union(thumb, knuckles));
    // The parts are joined before the ink goes on, so the rim follows the whole hand. The
    // fingertip reaches 0.78 + 0.15 + 0.07 = 1.0, the very edge of the cell, and cannot move
    // higher.
    c.Fill(hand - 0.07f, kInk);
    c.Fill(hand, kWhite);
    c.Line(Segment(x, y, 0.14f, -0.05f, 0.14f, -0.3f, 0), 0.025f, {0.6f, 0.65f, 0.75f, 1});
    c.Line(Segment(x, y, 0.34f, -0.12f, 0.34f, -0.36f, 0), 0.025f, {0.6f, 0.65f, 0.75f, 1});
    return c.out;
}

// The figure-eight the finger traces on the hint.
Rgba Track(float x, float y) {
    float d = 1e9f;
    constexpr int kSteps = 72;
    float px = 0, py = 0;
    // Measures the distance to a chain of 72 chords. Step 0 only sets the starting point, and the
    // last step comes back to it after a full turn, which closes the curve.
    for (int i = 0; i <= kSteps; ++i) {
        const float t = 6.2831853f * static_cast<float>(i) / kSteps;
        const float s = std::sin(t), k = 1 + s * s;
        // t = 0 gives (0.9, 0). A quarter turn gives the centre, and three quarters give it again,
        // which is where the two loops cross.
        const float qx = 0.9f * std::cos(t) / k, qy = 0.9f * std::sin(t) * std::cos(t) / k;
        if (i > 0) d = std::min(d, Segment(x, y, px, py, qx, qy, 0));
        px = qx;
        py = qy;
    }
    Canvas c;
    // One stroke of the combined distance, so the chords do not build up darker joints where they
    // meet or cross.
    c.Line(d, 0.06f, kWhite);
    return c.out;
}

// Paints into the canvas of the caller and has to come before the scenery, which the disc would
// otherwise cover.
Rgba SectionDisc(float x, float y, Rgba sky, Canvas& c) {
    c.Outlined(Circle(x, y, 0, 0, 0.9f), sky, 0.07f);
    return c.out;
}

Rgba SectionTutorial(float x, float y) {
    Canvas c;
    SectionDisc(x, y, Hex(0x5C8DFF), c);
    c.Fill(std::max(Star(x, y, 0, -0.02f, 0.62f, 0.45f, 5), Circle(x, y, 0, 0, 0.9f)), Hex(0xFFD23F));
    return c.out;
}

Rgba SectionMeadow(float x, float y) {
    Canvas c;
    SectionDisc(x, y, Hex(0x8FD3FF), c);
    // Slightly smaller than the disc of 0.9. Shapes limited by it with std::max leave a thin ring
    // of sky inside the rim.
    const float inside = Circle(x, y, 0, 0, 0.86f);
    // The centre lies far below the disc, so only the top of the circle shows, as a hill up to y =
    // -0.35. The trunk goes down to -0.55 and so stands on the slope.
    c.Fill(std::max(Circle(x, y, 0, -1.35f, 1.0f), inside), Hex(0x4CAF50));
    c.Fill(std::max(Box(x, y, 0.1f, -0.25f, 0.08f, 0.3f), inside), Hex(0x8B5A2B));
    c.Fill(Union(Circle(x, y, 0.1f, 0.2f, 0.32f), Circle(x, y, -0.12f, 0.02f, 0.22f)), Hex(0x2E8B3A));
    c.Fill(Circle(x, y, -0.45f, 0.45f, 0.14f), Hex(0xFFE066));
    return c.out;
}

Rgba SectionCanyon(float x, float y) {
    Canvas c;
    SectionDisc(x, y, Hex(0xFFD9A0), c);
    const float inside = Circle(x, y, 0, 0, 0.86f);
    // Both rock outlines run out to 0.9, past the limit of 0.86, so the round edge cuts them and
    // not their own straight sides. The far one is painted first.
    const float back[] = {-0.9f, -0.9f, -0.9f, 0.1f,  -0.55f, 0.1f,  -0.45f, 0.3f,
                          0.05f, 0.3f,  0.15f, -0.1f, 0.9f,   -0.1f, 0.9f,   -0.9f};
    c.Fill(std::max(Polygon(x, y, back, 8), inside), Hex(0xD9733B));
    const float front[] = {-0.9f, -0.9f, -0.9f, -0.35f, 0.2f, -0.35f, 0.3f, -0.5f, 0.9f, -0.5f, 0.9f, -0.9f};
    c.Fill(std::max(Polygon(x, y, front, 6), inside), Hex(0xA8481F));
    c.Fill(Circle(x, y, 0.45f, 0.5f, 0.15f), Hex(0xFFF3C4));
    return c.out;
}

Rgba Back(float x, float y) {
    Canvas c;
    const float head[] = {-0.75f, 0, -0.1f, 0.6f, -0.1f, -0.6f};
    c.Fill(Union(Polygon(x, y, head, 3), Segment(x, y, -0.3f, 0, 0.7f, 0, 0.16f)), kWhite);
    return c.out;
}

// Small figures of the skins: a body, a head and one feature each, so they tell apart at a glance.
struct SkinLook {
    Rgba body, head, legs;
};

// Legs, arms, torso and head go on in that order, each covering the joint with the part before.
// The feet with their rim end exactly at y = -1.0. The head ends at 0.85, which leaves 0.15 for
// hats and hair.
void Body(Canvas& c, float x, float y, const SkinLook& look, float armsForward = 0) {
    const float legs = Union(Segment(x, y, -0.16f, -0.45f, -0.2f, -0.85f, 0.1f),
                             Segment(x, y, 0.16f, -0.45f, 0.2f, -0.85f, 0.1f));
    c.Outlined(legs, look.legs);
    const float arms = armsForward > 0 ? Union(Segment(x, y, -0.32f, 0.05f, -0.75f, 0.12f, 0.09f),
                                               Segment(x, y, 0.32f, 0.05f, 0.75f, 0.12f, 0.09f))
                                       : Union(Segment(x, y, -0.34f, 0.05f, -0.5f, -0.4f, 0.09f),
                                               Segment(x, y, 0.34f, 0.05f, 0.5f, -0.4f, 0.09f));
    c.Outlined(arms, look.body);
    c.Outlined(Box(x, y, 0, -0.15f, 0.33f, 0.36f, 0.14f), look.body);
    c.Outlined(Circle(x, y, 0, 0.5f, 0.3f), look.head);
}

// Has to follow Body, whose head would cover the eyes. The pupil has half the radius r, and
// passing one colour twice gives plain dots, as Venom does.
void Eyes(Canvas& c, float x, float y, Rgba white, Rgba pupil, float r = 0.07f) {
    c.Fill(Union(Circle(x, y, -0.11f, 0.53f, r), Circle(x, y, 0.11f, 0.53f, r)), white);
    c.Fill(Union(Circle(x, y, -0.11f, 0.53f, r * 0.5f), Circle(x, y, 0.11f, 0.53f, r * 0.5f)), pupil);
}

// Ranger: a round helmet with a visor and a backpack behind.
Rgba Soldier(float x, float y) {
    Canvas c;
    c.Outlined(Box(x, y, 0, -0.1f, 0.28f, 0.3f, 0.08f), Hex(0x6E4E2E));
    Body(c, x, y, {Hex(0x4F78C8), Hex(0xF5C7A0), Hex(0x3A5A9A)});
    // The upper half of a circle wider than the head. Its flat cut at y = 0.6 lies under the brim
    // painted next, which spans 0.55 to 0.65.
    c.Outlined(std::max(Circle(x, y, 0, 0.6f, 0.36f), -(y - 0.6f)), Hex(0x52703F));
    c.Fill(Box(x, y, 0, 0.6f, 0.38f, 0.05f, 0.02f), Hex(0x3F5530));
    Eyes(c, x, y, kInk, kInk, 0.045f);
    return c.out;
}

// Sprout: green skin, a leafy sprout on top, a patch over one eye.
Rgba Zombie(float x, float y) {
    Canvas c;
    Body(c, x, y, {Hex(0x8A6FC0), Hex(0x93BD7A), Hex(0x5E4A86)});
    c.Line(Segment(x, y, 0, 0.78f, 0, 0.86f, 0), 0.035f, Hex(0x4E7D2A));
    // Each leaf is the common part of two circles of radius 0.1 with centres about 0.09 apart,
    // which gives a slanted lens with two points.
    const float leaves = Union(std::max(Circle(x, y, -0.12f, 0.86f, 0.1f), Circle(x, y, -0.04f, 0.9f, 0.1f)),
                               std::max(Circle(x, y, 0.12f, 0.86f, 0.1f), Circle(x, y, 0.04f, 0.9f, 0.1f)));
    c.Fill(leaves, Hex(0x5DBB3F));
    c.Fill(Circle(x, y, -0.11f, 0.53f, 0.065f), Hex(0xF2E14C));
    c.Fill(Box(x, y, 0.11f, 0.55f, 0.09f, 0.06f, 0.02f), Hex(0x6B4F3A));
    return c.out;
}

// Shade: a dark body, two swept cream horns, cyan eyes and a spade-tipped tail.
Rgba Venom(float x, float y) {
    Canvas c;
    // The tail goes on before Body because its start at (0.2, -0.4) lies within the torso, which
    // then hides it.
    c.Line(Segment(x, y, 0.2f, -0.4f, 0.62f, -0.62f, 0), 0.05f, Hex(0x2E2A3A));
    const float spade[] = {0.58f, -0.5f, 0.8f, -0.68f, 0.6f, -0.78f};
    c.Fill(Polygon(x, y, spade, 3), Hex(0x2E2A3A));
    Body(c, x, y, {Hex(0xC8463C), Hex(0x34303F), Hex(0x9A3028)});
    const float hornL[] = {-0.26f, 0.7f, -0.12f, 0.76f, -0.38f, 0.95f};
    const float hornR[] = {0.26f, 0.7f, 0.12f, 0.76f, 0.38f, 0.95f};
    c.Outlined(Union(Polygon(x, y, hornL, 3), Polygon(x, y, hornR, 3)), Hex(0xEDE6CF), 0.03f);
    Eyes(c, x, y, Hex(0x66F2E6), Hex(0x66F2E6), 0.06f);
    return c.out;
}

// Tumble: a wide round head with two antennae ending in red bobbles, a round belly.
Rgba BanBan(float x, float y) {
    Canvas c;
    Body(c, x, y, {Hex(0x2FA59A), Hex(0xFADB8C), Hex(0x237C74)});
    // Replaces the head that Body painted. That one reaches at most 0.37 from this centre with its
    // rim, and the new ink goes out to 0.41, so nothing of it shows.
    c.Outlined(Circle(x, y, 0, 0.52f, 0.36f), Hex(0xFADB8C));
    c.Line(Union(Segment(x, y, -0.12f, 0.84f, -0.2f, 0.9f, 0), Segment(x, y, 0.12f, 0.84f, 0.2f, 0.9f, 0)),
           0.03f, kInk);
    c.Fill(Union(Circle(x, y, -0.2f, 0.9f, 0.07f), Circle(x, y, 0.2f, 0.9f, 0.07f)), Hex(0xEE5A5A));
    c.Fill(Circle(x, y, 0, -0.1f, 0.17f), Hex(0x5CC9BE));
    Eyes(c, x, y, kWhite, kInk, 0.08f);
    return c.out;
}

// Lanky: very long arms, an orange tuft of spiky hair, a wide mouth band.
Rgba HuggyWuggy(float x, float y) {
    Canvas c;
    // These arms end at y = -0.75 instead of -0.4. They are painted before Body, whose own shorter
    // arms in the same colour then lie over the shoulders.
    const float arms = Union(Segment(x, y, -0.3f, 0.05f, -0.7f, -0.75f, 0.07f),
                             Segment(x, y, 0.3f, 0.05f, 0.7f, -0.75f, 0.07f));
    c.Outlined(arms, Hex(0xE0A030));
    Body(c, x, y, {Hex(0xE0A030), Hex(0xF8CDB4), Hex(0xA8741C)});
    const float hair[] = {-0.22f, 0.72f, -0.3f, 0.94f, -0.1f, 0.8f,  0,
                          0.98f,  0.1f,  0.8f,  0.3f,  0.94f, 0.22f, 0.72f};
    c.Fill(Polygon(x, y, hair, 7), Hex(0xD9532A));
    Eyes(c, x, y, kInk, kInk, 0.045f);
    c.Fill(Box(x, y, 0, 0.38f, 0.14f, 0.03f, 0.02f), Hex(0x8C2638));
    return c.out;
}

}  // namespace

void AddShopIcons(std::vector<IconDef>& out) {
    out.push_back({sprites::kShopLock, Lock});
    out.push_back({sprites::kShopSpeed, Shoe});
    out.push_back({sprites::kShopRadius, Magnet});
    out.push_back({sprites::kShopStartPower, Crowd});
    out.push_back({sprites::kShopAdFace, AdFace});
    // PlayDisc needs more than a point, so the lambda fixes the rest. Rgba{} means that nothing
    // lies under the disc.
    out.push_back({sprites::kShopPlay, [](float x, float y) {
                       return PlayDisc(x, y, 0, 0, 0.9f, kWhite, Hex(0x2FA84A), Rgba{});
                   }});
    out.push_back({sprites::kShopSwatch, Swatch});
    out.push_back({sprites::kShopFrame, Frame});
    out.push_back({sprites::kShopShirt, Shirt});
    out.push_back({sprites::kShopPower, PowerUp});
    out.push_back({sprites::kShopHand, Hand});
    out.push_back({sprites::kShopSwipe, Track});
    out.push_back({sprites::kShopSectionTutorial, SectionTutorial});
    out.push_back({sprites::kShopSectionMeadow, SectionMeadow});
    out.push_back({sprites::kShopSectionCanyon, SectionCanyon});
    out.push_back({sprites::kShopBack, Back});
    // The position in this list is the offset from kShopSkinFirst, so the order matters. If
    // kShopSkinCount grows without a new painter here, the last entries are empty functions, which
    // throw when called; if it shrinks below five, this line does not compile.
    const IconPaint skins[sprites::kShopSkinCount] = {Soldier, Zombie, Venom, BanBan, HuggyWuggy};
    for (int i = 0; i < sprites::kShopSkinCount; ++i) out.push_back({sprites::kShopSkinFirst + i, skins[i]});
}

}  // namespace render
