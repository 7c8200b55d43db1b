/*
 * Paints and packs the UI's single RGBA texture on the CPU and keeps the lookup tables into it.
 * Build clears the pixels, bakes the glyphs into the top rows, draws the white block, coin and
 * panel in the strip below, and fills the icon cells last, either from a baked file or by painting
 * them. CellIcons fixes which icon owns which cell, so the painter and the loader agree as long as
 * both take their list from it. IconCells writes the format that LoadIconCells reads, and the two
 * must change together.
 */
#include "render/ui_atlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/log.h"
#include "render/icons.h"
#include "render/ui_atlas_cells.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace render {
namespace {
// The 128 rows between these two limits hold what DrawIcons draws, whose lowest texel row is 783.
// Enlarging one area means moving the others.
constexpr int kGlyphRows = 672;      // atlas rows given to glyphs; icons sit below
constexpr int kIconRowsStart = 800;  // first row of the drawn icons' cells
// The baked codepoints: every letter of the game's languages, and the ellipsis of cut texts.
struct GlyphRange {
    uint32_t first, count;
};
// The order matters: BakeFont stores the glyphs range after range, Find counts through the same
// list, and its fallback needs the range with '?' to come first.
constexpr GlyphRange kRanges[] = {
    {32, 95},      // ' ' .. '~'
    {160, 96},     // NBSP .. 'ÿ'
    {0x100, 128},  // Latin Extended-A: Polish, Turkish
    {0x400, 96},   // Cyrillic
    {0x2026, 1},   // '…'
};
constexpr size_t kRangeCount = sizeof kRanges / sizeof kRanges[0];

// 1024 / 128 gives 8 cells a row, and (2048 - 800) / 128 rounds down to 9 rows, so 72 icons fit.
constexpr int kPerRow = UiAtlas::kSize / UiAtlas::kIconPixels;
constexpr int kCellRows = (UiAtlas::kHeight - kIconRowsStart) / UiAtlas::kIconPixels;
// LoadIconCells compares all eight bytes, so raising the last one makes it refuse files written in
// an older layout.
constexpr uint8_t kCellsMagic[8] = {'T', 'H', 'I', 'C', 'O', 'N', 0, 2};  // the last byte: version
constexpr size_t kCellRowBytes = static_cast<size_t>(UiAtlas::kIconPixels) * 4;
constexpr size_t kCellBytes = kCellRowBytes * UiAtlas::kIconPixels;

// The icons that get a cell, in cell order: each sprite once, as many as the atlas holds.
std::vector<IconDef> CellIcons() {
    // The position in the returned list is the cell number. Changing the order of these calls
    // moves icons to other cells and makes existing baked files fail the sprite check.
    std::vector<IconDef> defs;
    AddCoreIcons(defs);
    AddResultsIcons(defs);
    AddShopIcons(defs);
    AddHudIcons(defs);
    std::vector<IconDef> cells;
    for (IconDef& def : defs) {
        if (!def.paint) continue;
        // The first definition of a sprite wins; a later duplicate takes no cell.
        if (std::any_of(cells.begin(), cells.end(), [&](const IconDef& d) { return d.sprite == def.sprite; }))
            continue;
        if (cells.size() >= static_cast<size_t>(kPerRow * kCellRows)) {
            engine::Log::Error("UI atlas is full: icon " + std::to_string(def.sprite) + " is not drawn");
            break;
        }
        cells.push_back(std::move(def));
    }
    return cells;
}

// Where row `y` of cell `cell` starts in the atlas's RGBA bytes.
size_t CellRowAt(size_t cell, int y) {
    // Cell 9, row 0 is the second cell of the second row: x0 = 128, y0 = 800 + 128 = 928, so the
    // byte offset is (928 * 1024 + 128) * 4 = 3801600.
    const size_t perRow = static_cast<size_t>(kPerRow), side = static_cast<size_t>(UiAtlas::kIconPixels);
    const size_t x0 = cell % perRow * side;
    const size_t y0 = static_cast<size_t>(kIconRowsStart) + cell / perRow * side;
    return ((y0 + static_cast<size_t>(y)) * UiAtlas::kSize + x0) * 4;
}
}  // namespace

void UiAtlas::Build(const std::string& fontPath, const std::string& iconCellsPath) {
    // Everything starts transparent. The unpainted border of the icon cells relies on this, as
    // nothing else clears it.
    pixels_.assign(static_cast<size_t>(kSize) * kHeight * 4, 0);
    // Emptied before baking, so that after a failed bake Find returns null instead of glyphs from
    // an earlier font.
    glyphs_.clear();
    hasFont_ = BakeFont(fontPath);
    if (!hasFont_)
        engine::Log::Error("Font not found or unreadable: " + fontPath +
                           " (install fonts-dejavu-core); text is not drawn");
    DrawIcons();
    if (!iconCellsPath.empty()) {
        std::ifstream in(iconCellsPath, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // A file that cannot be opened yields no bytes and is refused here like a stale one. A
        // refusal leaves the pixels untouched, so painting can follow directly.
        if (LoadIconCells(bytes)) return;
        engine::Log::Warning("baked UI icons in " + iconCellsPath +
                             " missing or out of date: painted instead");
    }
    DrawIconCells();
}

// The pointer leads into icons_ and goes stale when the next Build refills the map.
const UvRect* UiAtlas::Icon(int sprite) const {
    auto it = icons_.find(sprite);
    return it == icons_.end() ? nullptr : &it->second;
}

// Must be called in cell order from 0 after iconOrder_ is cleared, because IconCells takes the
// position in iconOrder_ as the cell number. For cell 0 the rectangle spans texels 1 to 127 across
// and 801 to 927 down.
void UiAtlas::PlaceIcon(int sprite, int cell) {
    // One texel of padding keeps filtering inside the cell.
    const int x0 = (cell % kPerRow) * kIconPixels, y0 = kIconRowsStart + (cell / kPerRow) * kIconPixels;
    const float invW = 1.0f / static_cast<float>(kSize), invH = 1.0f / static_cast<float>(kHeight);
    icons_[sprite] = {(x0 + 1) * invW, (y0 + 1) * invH, (x0 + kIconPixels - 1) * invW,
                      (y0 + kIconPixels - 1) * invH};
    iconOrder_.push_back(sprite);
}

void UiAtlas::DrawIconCells() {
    const std::vector<IconDef> defs = CellIcons();
    icons_.clear();
    iconOrder_.clear();
    // The painters work in a square from -1 to 1, so one texel is 2 / 128 of it. SetTexel passes
    // that size on before any paint call is made.
    const float texel = 2.0f / static_cast<float>(kIconPixels);
    icon::SetTexel(texel);
    for (size_t i = 0; i < defs.size(); ++i) {
        const IconDef& def = defs[i];
        const int cell = static_cast<int>(i);
        const int x0 = (cell % kPerRow) * kIconPixels, y0 = kIconRowsStart + (cell / kPerRow) * kIconPixels;
        // Skips the outermost texels, the padding that PlaceIcon leaves out of the rectangle.
        for (int y = 1; y < kIconPixels - 1; ++y) {
            for (int x = 1; x < kIconPixels - 1; ++x) {
                // Samples at the texel's centre: x = 1 gives 1.5 / 64 - 1, about -0.977.
                const float fx = (static_cast<float>(x) + 0.5f) * texel - 1;
                const float fy = 1 - (static_cast<float>(y) + 0.5f) * texel;  // rows go down, y goes up
                Rgba c = def.paint(fx, fy);
                auto q = [](float v) {
                    // Clamping comes first, since a painter's value outside 0..1 would otherwise
                    // wrap in the cast to a byte.
                    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
                };
                uint8_t* p =
                    &pixels_[(static_cast<size_t>(y0 + y) * kSize + static_cast<size_t>(x0 + x)) * 4];
                p[0] = q(c.r);
                p[1] = q(c.g);
                p[2] = q(c.b);
                p[3] = q(c.a);
            }
        }
        PlaceIcon(def.sprite, cell);
    }
}

std::vector<uint8_t> UiAtlas::IconCells() const {
    // The magic and version, the count and each cell's sprite, the hash of the cells' texels, then
    // the texels packed, cell after cell, each row by row.
    std::vector<uint8_t> out(kCellsMagic, kCellsMagic + 8);
    // Lowest byte first, whatever the machine's byte order, so a file baked on one platform loads
    // on another.
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(static_cast<uint32_t>(iconOrder_.size()));
    for (int sprite : iconOrder_) put(static_cast<uint32_t>(sprite));
    // Whole cells are gathered, padding included, so the loader can copy full rows back without
    // treating the border apart.
    std::vector<uint8_t> texels(iconOrder_.size() * kCellBytes);
    for (size_t cell = 0; cell < iconOrder_.size(); ++cell)
        for (int y = 0; y < kIconPixels; ++y)
            std::copy_n(&pixels_[CellRowAt(cell, y)], kCellRowBytes,
                        &texels[cell * kCellBytes + y * kCellRowBytes]);
    put(PixelHash(texels.data(), texels.size()));
    const std::vector<uint8_t> packed = PackPixels(texels.data(), texels.size() / 4);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

bool UiAtlas::LoadIconCells(const std::vector<uint8_t>& bytes) {
    // Only cells of the same icons in the same order: anything else is another build's.
    const std::vector<IconDef> defs = CellIcons();
    // Magic, count, one number per sprite, hash. With 10 icons that is 8 + 4 + 40 + 4 = 56 bytes,
    // the hash sitting at 52. The size is tested against it first, which keeps every get() below
    // inside the buffer.
    const size_t header = 8 + 4 + 4 * defs.size() + 4;
    if (bytes.size() < header || !std::equal(kCellsMagic, kCellsMagic + 8, bytes.begin())) return false;
    auto get = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
        return v;
    };
    if (get(8) != defs.size()) return false;
    for (size_t i = 0; i < defs.size(); ++i)
        if (get(12 + 4 * i) != static_cast<uint32_t>(defs[i].sprite)) return false;
    // Unpacked into a scratch buffer and copied to the atlas only once the length and hash agree,
    // so a damaged file cannot leave half-written cells.
    std::vector<uint8_t> texels(defs.size() * kCellBytes);
    if (!UnpackPixels(bytes.data() + header, bytes.size() - header, texels.data(), texels.size() / 4) ||
        PixelHash(texels.data(), texels.size()) != get(header - 4))
        return false;
    for (size_t cell = 0; cell < defs.size(); ++cell)
        for (int y = 0; y < kIconPixels; ++y)
            std::copy_n(&texels[cell * kCellBytes + y * kCellRowBytes], kCellRowBytes,
                        &pixels_[CellRowAt(cell, y)]);
    icons_.clear();
    iconOrder_.clear();
    for (size_t i = 0; i < defs.size(); ++i) PlaceIcon(defs[i].sprite, static_cast<int>(i));
    return true;
}

bool UiAtlas::BakeFont(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The font bytes must outlive all the stb_truetype calls below, because `info` points into
    // them rather than copying.
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (ttf.empty()) return false;
    stbtt_fontinfo info;
    int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return false;

    std::vector<unsigned char> alpha(static_cast<size_t>(kSize) * kGlyphRows, 0);
    stbtt_pack_context pc;
    // Stride 0 means tightly packed rows, and the 2 texels of padding keep filtering from picking
    // up a neighbouring glyph.
    if (!stbtt_PackBegin(&pc, alpha.data(), kSize, kGlyphRows, 0, 2, nullptr)) return false;
    stbtt_PackSetOversampling(&pc, 1, 1);
    size_t total = 0;
    for (const GlyphRange& r : kRanges) total += r.count;
    // Sized in full before the loop takes pointers into it; growing it later would leave
    // chardata_for_range dangling.
    std::vector<stbtt_packedchar> chars(total);
    stbtt_pack_range ranges[kRangeCount] = {};
    size_t at = 0;
    for (size_t i = 0; i < kRangeCount; ++i) {
        ranges[i].font_size = kBakePixels;
        ranges[i].first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        ranges[i].num_chars = static_cast<int>(kRanges[i].count);
        ranges[i].chardata_for_range = chars.data() + at;
        at += kRanges[i].count;
    }
    int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges, static_cast<int>(kRangeCount));
    stbtt_PackEnd(&pc);
    // The packer reports failure if any glyph found no room, and then the whole font counts as
    // missing. Up to here pixels_ has not been touched.
    if (!ok) return false;

    float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale;
    // stb_truetype gives the descent as negative below the baseline; the sign is turned to make it
    // positive.
    descent_ = -static_cast<float>(desc) * scale;

    // The glyph bitmap is as wide as the atlas and starts at row 0, so one index serves both.
    // Colour is white even where alpha is 0, so filtering at a glyph's edge fades only the
    // coverage and does not darken it.
    for (size_t i = 0; i < alpha.size(); ++i) {
        uint8_t* p = &pixels_[i * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = alpha[i];
    }
    glyphs_.resize(chars.size());
    const float inv = 1.0f / static_cast<float>(kSize), invH = 1.0f / static_cast<float>(kHeight);
    for (size_t i = 0; i < chars.size(); ++i) {
        const stbtt_packedchar& c = chars[i];
        glyphs_[i] = {c.xoff,    c.yoff, c.xoff2, c.yoff2, {c.x0 * inv, c.y0 * invH, c.x1 * inv, c.y1 * invH},
                      c.xadvance};
    }
    return true;
}

// `at` sums the sizes of the ranges passed over: U+0416 lies after 95 + 96 + 128 = 319 glyphs and
// 22 into its range, giving index 341. A codepoint outside the ranges gets the '?' glyph at 63 -
// 32 = 31, so null means only that there is no font.
const Glyph* UiAtlas::Find(uint32_t cp) const {
    if (glyphs_.empty()) return nullptr;
    size_t at = 0;
    for (const GlyphRange& r : kRanges) {
        if (cp >= r.first && cp < r.first + r.count) return &glyphs_[at + cp - r.first];
        at += r.count;
    }
    return &glyphs_['?' - kRanges[0].first];
}

void UiAtlas::DrawIcons() {
    auto put = [&](int x, int y, float r, float g, float b, float a) {
        uint8_t* p = &pixels_[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
        auto q = [](float v) {
            return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
        };
        p[0] = q(r);
        p[1] = q(g);
        p[2] = q(b);
        p[3] = q(a);
    };
    const float inv = 1.0f / static_cast<float>(kSize), invH = 1.0f / static_cast<float>(kHeight);
    // White texel block (a 4x4 block so filtering never reaches a neighbour).
    const int wy = kGlyphRows + 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) put(x, wy + y, 1, 1, 1, 1);
    // The rectangle runs between the centres of texels 1 and 2, so linear filtering reads white on
    // all sides.
    white_ = {1.5f * inv, (wy + 1.5f) * invH, 2.5f * inv, (wy + 2.5f) * invH};

    // Coin: a gold disc with a darker rim and a lighter inner face, anti-aliased.
    const int cs = 96, cx0 = 16, cy0 = kGlyphRows + 16;
    for (int y = 0; y < cs; ++y) {
        for (int x = 0; x < cs; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / cs * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / cs * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // 1 - d times 48 is the distance to the edge in texels, so alpha fades over the last
            // one.
            float a = std::fmin(std::fmax((1.0f - d) * cs * 0.5f, 0.0f), 1.0f);
            float rim = d > 0.72f ? 1.0f : 0.0f;
            // Rows go down, so negative dy is the upper part of the face.
            float shine = dy < -0.2f && d < 0.72f ? 0.08f : 0.0f;
            float r = rim ? 0.86f : 1.0f, g = rim ? 0.6f : 0.82f + shine, b = rim ? 0.08f : 0.2f + shine;
            // A raised bar in the middle reads as a coin at small sizes.
            if (std::fabs(dx) < 0.12f && std::fabs(dy) < 0.42f) {
                r = 0.9f;
                g = 0.64f;
                b = 0.1f;
            }
            put(cx0 + x, cy0 + y, r, g, b, a);
        }
    }
    coin_ = {cx0 * inv, cy0 * invH, (cx0 + cs) * inv, (cy0 + cs) * invH};

    // Rounded panel: white with a soft corner radius of half its size.
    const int ps = kPanelPixels, px0 = 128, py0 = kGlyphRows + 16;
    const float radius = ps * 0.5f;
    for (int y = 0; y < ps; ++y) {
        for (int x = 0; x < ps; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // The distance past the inner box where the corner arcs begin. With the radius at half
            // the side that box shrinks to a point and the shape is a disc; a smaller radius would
            // give straight edges.
            float qx = std::fmax(std::fabs(fx - ps * 0.5f) - (ps * 0.5f - radius), 0.0f);
            float qy = std::fmax(std::fabs(fy - ps * 0.5f) - (ps * 0.5f - radius), 0.0f);
            float d = std::sqrt(qx * qx + qy * qy);
            put(px0 + x, py0 + y, 1, 1, 1, std::fmin(std::fmax(radius - d, 0.0f), 1.0f));
        }
    }
    panel_ = {px0 * inv, py0 * invH, (px0 + ps) * inv, (py0 + ps) * invH};
}

}  // namespace render
