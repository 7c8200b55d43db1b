#include "render/meshes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace render {
namespace {

struct Rgb {
    float r, g, b;
};
constexpr Rgb kSkinTone{0.98f, 0.80f, 0.66f};
constexpr Rgb kDark{0.12f, 0.12f, 0.14f};
constexpr Rgb kWhite{0.97f, 0.97f, 0.97f};

// Crowd colour scaled by `shade` (the tint channel carries the weight; rgb hold the shade so the
// shader can darken the crowd colour on legs and the like).
struct Paint {
    Rgb rgb;
    float tint;
};
Paint Crowd(float shade = 1.0f) { return {{shade, shade, shade}, 1.0f}; }
Paint Fixed(Rgb c) { return {c, 0.0f}; }

void AddBox(std::vector<LitVertex>& out, float cx, float cy, float cz, float hx, float hy, float hz, Paint p,
            FigurePart part) {
    // Six faces, two triangles each; normals per face for the faceted look.
    struct Face {
        float nx, ny, nz;
        float ux, uy, uz;  // first in-plane axis
        float vx, vy, vz;  // second
    };
    static constexpr Face kFaces[6] = {
        {1, 0, 0, 0, 1, 0, 0, 0, 1},  {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0},
        {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, 0, 1, 0, 1, 0, 0},
    };
    for (const Face& f : kFaces) {
        float corners[4][3];
        static constexpr float kSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            float su = kSigns[i][0], sv = kSigns[i][1];
            corners[i][0] = cx + (f.nx + f.ux * su + f.vx * sv) * hx;
            corners[i][1] = cy + (f.ny + f.uy * su + f.vy * sv) * hy;
            corners[i][2] = cz + (f.nz + f.uz * su + f.vz * sv) * hz;
        }
        static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
        for (int idx : kOrder) {
            out.push_back({corners[idx][0], corners[idx][1], corners[idx][2], f.nx, f.ny, f.nz, p.rgb.r, p.rgb.g,
                           p.rgb.b, p.tint, static_cast<float>(part)});
        }
    }
}

// Box by its min and max corners.
void Box(std::vector<LitVertex>& out, float x0, float y0, float z0, float x1, float y1, float z1, Paint p,
         FigurePart part) {
    AddBox(out, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f,
           (z1 - z0) * 0.5f, p, part);
}

struct Proportions {
    float legTop = 0.42f, legHalfWidth = 0.065f;
    float torsoTop = 0.78f, torsoHalfWidth = 0.18f, torsoHalfDepth = 0.11f;
    float armBottom = 0.44f, armHalfWidth = 0.05f;
    float headHalf = 0.14f, headHeight = 0.28f;
};

void AddLimbsAndTorso(std::vector<LitVertex>& v, const Proportions& p, Paint torso, Paint limbs, Paint arms,
                      bool hangingArms = true) {
    float lx = p.legHalfWidth + 0.025f;
    Box(v, -lx - p.legHalfWidth, 0, -0.07f, -lx + p.legHalfWidth, p.legTop, 0.07f, limbs, kLeftLeg);
    Box(v, lx - p.legHalfWidth, 0, -0.07f, lx + p.legHalfWidth, p.legTop, 0.07f, limbs, kRightLeg);
    Box(v, -p.torsoHalfWidth, p.legTop - 0.03f, -p.torsoHalfDepth, p.torsoHalfWidth, p.torsoTop, p.torsoHalfDepth,
        torso, kBody);
    if (!hangingArms) return;
    float ax = p.torsoHalfWidth + p.armHalfWidth + 0.01f;
    Box(v, -ax - p.armHalfWidth, p.armBottom, -0.05f, -ax + p.armHalfWidth, p.torsoTop - 0.01f, 0.05f, arms,
        kLeftArm);
    Box(v, ax - p.armHalfWidth, p.armBottom, -0.05f, ax + p.armHalfWidth, p.torsoTop - 0.01f, 0.05f, arms, kRightArm);
}

void AddHead(std::vector<LitVertex>& v, const Proportions& p, Paint skin, float widthScale = 1.0f) {
    float y0 = p.torsoTop + 0.01f;
    Box(v, -p.headHalf * widthScale, y0, -p.headHalf, p.headHalf * widthScale, y0 + p.headHeight, p.headHalf, skin,
        kBody);
}

// Two small eyes on the front (+z) face of the head.
void AddEyes(std::vector<LitVertex>& v, const Proportions& p, float size, float spread, float height, Rgb color) {
    float y = p.torsoTop + 0.01f + p.headHeight * height;
    float z = p.headHalf;
    Box(v, -spread - size, y - size, z, -spread + size, y + size, z + 0.02f, Fixed(color), kBody);
    Box(v, spread - size, y - size, z, spread + size, y + size, z + 0.02f, Fixed(color), kBody);
}

// The figure of each kind: proportions, then its own accessories.

void AddPlain(std::vector<LitVertex>& v) {
    const Proportions p;
    AddLimbsAndTorso(v, p, Crowd(), Crowd(0.75f), Crowd(0.9f));
    AddHead(v, p, Crowd(1.1f));
    AddEyes(v, p, 0.025f, 0.06f, 0.55f, kDark);
}

// Helmet with a brim, a rifle along the right arm, boots and a backpack.
void AddSoldier(std::vector<LitVertex>& v) {
    const Proportions p;
    AddLimbsAndTorso(v, p, Crowd(), Crowd(0.7f), Crowd(0.9f));
    AddHead(v, p, Fixed(kSkinTone));
    AddEyes(v, p, 0.022f, 0.06f, 0.45f, kDark);
    float top = p.torsoTop + 0.01f + p.headHeight;
    Box(v, -0.165f, top - 0.1f, -0.165f, 0.165f, top + 0.05f, 0.165f, Crowd(0.55f), kBody);
    Box(v, -0.18f, top - 0.11f, -0.05f, 0.18f, top - 0.08f, 0.2f, Crowd(0.5f), kBody);
    Box(v, 0.24f, 0.46f, -0.03f, 0.28f, 0.52f, 0.42f, Fixed(kDark), kRightArm);
    Box(v, -0.165f, 0, -0.08f, -0.015f, 0.07f, 0.1f, Fixed(kDark), kLeftLeg);
    Box(v, 0.015f, 0, -0.08f, 0.165f, 0.07f, 0.1f, Fixed(kDark), kRightLeg);
    Box(v, -0.12f, 0.5f, -0.2f, 0.12f, 0.72f, -0.1f, Crowd(0.6f), kBody);
}

// Green-grey skin, arms held straight forward, red eyes, a gaping mouth.
void AddZombie(std::vector<LitVertex>& v) {
    const Proportions p;
    AddLimbsAndTorso(v, p, Crowd(0.85f), Crowd(0.6f), Crowd(), false);
    constexpr Rgb kZombieSkin{0.55f, 0.72f, 0.45f};
    float ax = p.torsoHalfWidth + p.armHalfWidth + 0.01f;
    Box(v, -ax - 0.05f, 0.66f, -0.02f, -ax + 0.05f, 0.76f, 0.42f, Fixed(kZombieSkin), kLeftArm);
    Box(v, ax - 0.05f, 0.66f, -0.02f, ax + 0.05f, 0.76f, 0.42f, Fixed(kZombieSkin), kRightArm);
    AddHead(v, p, Fixed(kZombieSkin));
    AddEyes(v, p, 0.03f, 0.06f, 0.55f, {0.85f, 0.1f, 0.1f});
    float y = p.torsoTop + 0.01f + p.headHeight * 0.2f;
    Box(v, -0.07f, y - 0.02f, p.headHalf, 0.07f, y + 0.03f, p.headHalf + 0.02f, Fixed(kDark), kBody);
}

// Wide head with big white slanted eyes, a toothy grin and spikes down the back.
void AddVenom(std::vector<LitVertex>& v) {
    const Proportions p;
    AddLimbsAndTorso(v, p, Crowd(0.8f), Crowd(0.55f), Crowd(0.7f));
    AddHead(v, p, Crowd(0.65f), 1.25f);
    float ey = p.torsoTop + 0.01f + p.headHeight * 0.65f;
    float z = p.headHalf;
    Box(v, -0.16f, ey - 0.035f, z, -0.04f, ey + 0.05f, z + 0.02f, Fixed(kWhite), kBody);
    Box(v, 0.04f, ey - 0.035f, z, 0.16f, ey + 0.05f, z + 0.02f, Fixed(kWhite), kBody);
    float my = p.torsoTop + 0.01f + p.headHeight * 0.22f;
    Box(v, -0.13f, my - 0.03f, z, 0.13f, my + 0.03f, z + 0.02f, Fixed(kWhite), kBody);
    for (int i = 0; i < 3; ++i) {
        float y = 0.5f + 0.12f * static_cast<float>(i);
        Box(v, -0.03f, y, -0.2f, 0.03f, y + 0.07f, -0.11f, Crowd(0.4f), kBody);
    }
}

// Big round-ish head with a horn, huge eyes with pupils, short legs.
void AddBanBan(std::vector<LitVertex>& v) {
    Proportions p;
    p.legTop = 0.3f;
    p.torsoTop = 0.64f;
    p.armBottom = 0.34f;
    p.headHalf = 0.2f;
    p.headHeight = 0.36f;
    AddLimbsAndTorso(v, p, Crowd(), Crowd(0.8f), Crowd(0.9f));
    AddHead(v, p, Crowd(1.05f), 1.1f);
    AddEyes(v, p, 0.06f, 0.09f, 0.62f, kWhite);
    float y = p.torsoTop + 0.01f + p.headHeight * 0.62f;
    float z = p.headHalf + 0.02f;
    Box(v, -0.11f, y - 0.03f, z, -0.07f, y + 0.01f, z + 0.015f, Fixed(kDark), kBody);
    Box(v, 0.07f, y - 0.03f, z, 0.11f, y + 0.01f, z + 0.015f, Fixed(kDark), kBody);
    float top = p.torsoTop + 0.01f + p.headHeight;
    Box(v, -0.035f, top, -0.035f, 0.035f, top + 0.16f, 0.035f, Fixed({0.98f, 0.85f, 0.3f}), kBody);
}

// Tall and thin, very long arms ending in yellow hands, a wide grin full of teeth.
void AddHuggyWuggy(std::vector<LitVertex>& v) {
    Proportions p;
    p.legTop = 0.5f;
    p.legHalfWidth = 0.05f;
    p.torsoTop = 0.9f;
    p.torsoHalfWidth = 0.13f;
    p.torsoHalfDepth = 0.09f;
    p.armBottom = 0.22f;
    p.armHalfWidth = 0.04f;
    p.headHalf = 0.13f;
    p.headHeight = 0.26f;
    AddLimbsAndTorso(v, p, Crowd(), Crowd(0.85f), Crowd(0.95f));
    AddHead(v, p, Crowd(1.05f));
    AddEyes(v, p, 0.025f, 0.06f, 0.72f, kDark);
    float my = p.torsoTop + 0.01f + p.headHeight * 0.3f;
    float z = p.headHalf;
    Box(v, -0.11f, my - 0.05f, z, 0.11f, my + 0.04f, z + 0.015f, Fixed({0.85f, 0.2f, 0.25f}), kBody);
    Box(v, -0.1f, my - 0.0f, z + 0.01f, 0.1f, my + 0.03f, z + 0.025f, Fixed(kWhite), kBody);
    float ax = p.torsoHalfWidth + p.armHalfWidth + 0.01f;
    Box(v, -ax - 0.06f, 0.16f, -0.06f, -ax + 0.06f, 0.24f, 0.06f, Fixed({0.98f, 0.9f, 0.3f}), kLeftArm);
    Box(v, ax - 0.06f, 0.16f, -0.06f, ax + 0.06f, 0.24f, 0.06f, Fixed({0.98f, 0.9f, 0.3f}), kRightArm);
}

}  // namespace

FigureKind FigureKindFromVariant(std::string_view variant) {
    if (variant == "Soldier") return kSoldier;
    if (variant == "Zombie") return kZombie;
    if (variant == "Venom") return kVenom;
    if (variant == "BanBan") return kBanBan;
    if (variant == "HuggyWuggy") return kHuggyWuggy;
    return kPlain;
}

std::vector<LitVertex> BuildFigure(FigureKind kind) {
    std::vector<LitVertex> v;
    v.reserve(600);
    // In FigureKind's order.
    using Builder = void (*)(std::vector<LitVertex>&);
    static constexpr Builder kBuilders[] = {AddPlain, AddSoldier, AddZombie,
                                            AddVenom, AddBanBan,  AddHuggyWuggy};
    static_assert(std::size(kBuilders) == kFigureKindCount);
    const auto k = static_cast<size_t>(kind);
    if (k < std::size(kBuilders)) kBuilders[k](v);
    return v;
}

std::vector<LitVertex> BuildCube() {
    std::vector<LitVertex> v;
    AddBox(v, 0, 0, 0, 0.5f, 0.5f, 0.5f, Crowd(), kStatic);
    return v;
}

std::vector<LitVertex> BuildBorder() {
    std::vector<LitVertex> v;
    constexpr float t = 0.012f;  // wall thickness as a fraction of the arena size
    Box(v, -0.5f - t, 0, -0.5f - t, 0.5f + t, 1, -0.5f, Crowd(), kStatic);
    Box(v, -0.5f - t, 0, 0.5f, 0.5f + t, 1, 0.5f + t, Crowd(), kStatic);
    Box(v, -0.5f - t, 0, -0.5f, -0.5f, 1, 0.5f, Crowd(), kStatic);
    Box(v, 0.5f, 0, -0.5f, 0.5f + t, 1, 0.5f, Crowd(), kStatic);
    return v;
}

std::vector<float> BuildAnnulus(int segments) {
    std::vector<float> v;
    v.reserve(static_cast<size_t>(segments + 1) * 6);
    for (int i = 0; i <= segments; ++i) {
        float a = 6.28318530718f * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        v.insert(v.end(), {c, s, 0.0f, c, s, 1.0f});
    }
    return v;
}

FigurePose PoseFigure(FigureState state, float seconds, float phase) {
    const float t = seconds, ph = phase * 6.2831f;
    FigurePose p;
    switch (state) {
        case FigureState::Idle: {
            const float w = std::sin(t * 2.2f + ph);
            p.sway = 0.05f * w;
            p.armL = 0.1f * w;
            p.armR = -0.1f * w;
            p.bob = 0.012f * (1.0f + std::sin(t * 4.4f + ph));
            break;
        }
        case FigureState::Run: {
            const float w = std::sin(t * 13.0f + ph);
            p.leg = 0.75f * w;
            p.armL = -0.65f * w;
            p.armR = 0.65f * w;
            p.lean = 0.24f;
            p.bob = 0.07f * std::fabs(w);
            break;
        }
        case FigureState::Attack: {
            const float x = t * 2.4f + phase * 0.3f;
            const float k = x - std::floor(x);
            p.armR = k < 0.35f ? -2.6f * (k / 0.35f) : -2.6f * (1.0f - (k - 0.35f) / 0.65f);
            p.armL = -0.4f;
            p.lean = 0.08f + 0.18f * std::sin(k * 6.2831f);
            break;
        }
        case FigureState::Cheer: {
            // Both arms up, waving, and little hops out of step with the neighbours.
            const float raise = std::min(t * 5.0f, 1.0f), w = std::sin(t * 9.0f + ph);
            p.armL = -2.7f * raise + 0.25f * w;
            p.armR = -2.7f * raise - 0.25f * w;
            p.bob = 0.16f * std::fabs(std::sin(t * 6.0f + ph)) * raise;
            p.lean = -0.06f * raise;
            break;
        }
        case FigureState::Stop:
            break;  // stands still
    }
    return p;
}

FigurePose BlendPoses(const FigurePose& from, const FigurePose& to, float weight) {
    auto mix = [weight](float a, float b) { return a + (b - a) * weight; };
    return {mix(from.leg, to.leg),   mix(from.armL, to.armL), mix(from.armR, to.armR),
            mix(from.lean, to.lean), mix(from.sway, to.sway), mix(from.bob, to.bob)};
}

}  // namespace render
