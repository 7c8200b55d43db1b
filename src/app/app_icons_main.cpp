// The page's app icons (home screen, install dialog, tab), painted at build time with the game's
// icon code and written as PNGs: icon-192.png and icon-512.png (a rounded tile) and
// icon-maskable-512.png (full bleed, the picture inside the middle circle that launchers keep).
// Usage: throng_app_icons OUT_DIR
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/math.h"
#include "render/icons.h"
#include "render/png_file.h"
#include "ui/sprites.h"

namespace {

using render::Rgba;
namespace icon = render::icon;

constexpr Rgba kInk{0.08f, 0.09f, 0.11f, 1};
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kPlayerBlue{0x2F / 255.0f, 0x6B / 255.0f, 1, 1};

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Tint(Rgba white, Rgba tint) {
    return {white.r * tint.r, white.g * tint.g, white.b * tint.b, white.a * tint.a};
}

// The game's own ring icon, as the circle the player's crowd stands in.
render::IconPaint RingIcon() {
    std::vector<render::IconDef> defs;
    render::AddCoreIcons(defs);
    for (render::IconDef& def : defs)
        if (def.sprite == sprites::kRing) return def.paint;
    return {};
}

// One member of the crowd: a head over a rounded body, with a dark rim so it reads on the ring.
void Member(Rgba& out, float x, float y, float cx, float cy, float s, Rgba body) {
    const float head = icon::Circle(x, y, cx, cy + 0.30f * s, 0.17f * s);
    const float torso = icon::Box(x, y, cx, cy - 0.1f * s, 0.2f * s, 0.24f * s, 0.12f * s);
    const float shape = std::min(head, torso);
    out = icon::Over(icon::Paint(kInk, icon::Cov(shape - 0.035f * s)), out);
    out = icon::Over(icon::Paint(body, icon::Cov(shape)), out);
}

struct Painter {
    render::IconPaint ring;
    int size = 0;
    bool maskable = false;

    // x, y in [-1, 1], y up.
    Rgba At(float x, float y) const {
        const float texel = 2.0f / static_cast<float>(size);
        icon::SetTexel(texel);
        // The tile: a rounded square, or the whole square when the launcher cuts the shape.
        const float tile = maskable ? -1.0f : icon::Box(x, y, 0, 0, 0.96f, 0.96f, 0.34f);
        const Rgba top{0.16f, 0.18f, 0.24f, 1}, bottom{0.07f, 0.08f, 0.10f, 1};
        Rgba out = icon::Paint(Mix(bottom, top, 0.5f + 0.5f * y), icon::Cov(tile));
        // The picture keeps inside the circle every launcher mask leaves (radius 0.8).
        const float s = maskable ? 0.74f : 0.86f;
        const float px = x / s, py = y / s;
        icon::SetTexel(texel / s);
        if (ring) out = icon::Over(Tint(ring(px, py), kPlayerBlue), out);
        const Rgba glow = icon::Paint(kPlayerBlue, 0.25f * icon::Cov(icon::Circle(px, py, 0, 0, 0.72f)));
        out = icon::Over(glow, out);
        // Seven members around the player's own, painted back to front.
        const float behind[][2] = {
            {0, 0.36f}, {-0.3f, 0.22f}, {0.3f, 0.22f}, {-0.42f, -0.12f}, {0.42f, -0.12f}};
        for (const auto& p : behind) Member(out, px, py, p[0], p[1], 0.62f, kWhite);
        Member(out, px, py, 0, -0.04f, 0.8f, kPlayerBlue);
        for (const float cx : {-0.22f, 0.22f}) Member(out, px, py, cx, -0.44f, 0.62f, kWhite);
        return out;
    }
};

bool Write(const std::string& path, const Painter& painter) {
    const int n = painter.size;
    std::vector<uint8_t> rgba(static_cast<size_t>(n) * static_cast<size_t>(n) * 4);
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const float x = (static_cast<float>(col) + 0.5f) * 2.0f / static_cast<float>(n) - 1.0f;
            const float y = 1.0f - (static_cast<float>(row) + 0.5f) * 2.0f / static_cast<float>(n);
            const Rgba c = painter.At(x, y);
            const float channels[4] = {c.r, c.g, c.b, c.a};
            uint8_t* texel =
                &rgba[(static_cast<size_t>(row) * static_cast<size_t>(n) + static_cast<size_t>(col)) * 4];
            for (int i = 0; i < 4; ++i)
                texel[i] =
                    static_cast<uint8_t>(engine::Mathf::Clamp(channels[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
    return render::WritePng(path, n, n, rgba);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const render::IconPaint ring = RingIcon();
    struct Output {
        const char* name;
        int size;
        bool maskable;
    };
    const Output outputs[] = {
        {"icon-192.png", 192, false}, {"icon-512.png", 512, false}, {"icon-maskable-512.png", 512, true}};
    for (const Output& o : outputs) {
        if (!Write(dir + "/" + o.name, Painter{ring, o.size, o.maskable})) return 1;
    }
    return 0;
}
