// The one texture the UI draws from: the glyphs of DejaVu Sans Bold baked with stb_truetype (Latin
// with Latin-1 and Extended-A, and Cyrillic: every letter of the game's languages), a coin icon, a
// rounded panel, a white texel for plain rectangles, and the icons of icons.h in cells of
// kIconPixels below them. Glyph metrics are at the baked pixel size; callers scale them to the
// size they draw.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Where the browser's data package carries the baked icon cells (UiAtlas::IconCells()).
constexpr const char* kBakedIconCellsPath = "/baked/ui_icon_cells.bin";

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct Glyph {
    float x0, y0, x1, y1;  // quad relative to the pen on the baseline, y down, baked pixels
    UvRect uv;
    float advance;
};

class UiAtlas {
public:
    static constexpr int kSize = 1024;       // width
    static constexpr int kHeight = 2048;     // height
    static constexpr int kIconPixels = 128;  // an icon cell's side
    static constexpr float kBakePixels = 56;

    // Builds the atlas; a font that cannot be read logs one error and leaves the atlas without
    // glyphs (icons and rectangles still draw). The icons come from `iconCellsPath` when it holds
    // this atlas's baked cells (IconCells() written at build time), else they are painted: the
    // painting is most of the atlas's time, a third of a second of the browser's start.
    void Build(const std::string& fontPath, const std::string& iconCellsPath = {});
    // The painted icon cells with their sprite numbers, packed losslessly, to be baked into a file.
    std::vector<uint8_t> IconCells() const;
    bool HasFont() const { return hasFont_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }  // RGBA, kSize x kHeight

    const Glyph* Find(uint32_t codepoint) const;
    float Ascent() const { return ascent_; }    // baked pixels above the baseline
    float Descent() const { return descent_; }  // baked pixels below the baseline (positive)

    UvRect White() const { return white_; }
    UvRect Coin() const { return coin_; }
    UvRect Panel() const { return panel_; }
    // The cell of a drawn icon, or null when no icon has that sprite number.
    const UvRect* Icon(int sprite) const;
    static constexpr int kPanelPixels = 64;  // the panel icon's size in texels, corner radius half of it

private:
    bool BakeFont(const std::string& path);
    void DrawIcons();
    void DrawIconCells();
    bool LoadIconCells(const std::vector<uint8_t>& bytes);
    void PlaceIcon(int sprite, int cell);

    std::vector<uint8_t> pixels_;
    std::vector<Glyph> glyphs_;  // the baked ranges one after another
    bool hasFont_ = false;
    float ascent_ = 0, descent_ = 0;
    UvRect white_, coin_, panel_;
    std::unordered_map<int, UvRect> icons_;
    std::vector<int> iconOrder_;  // the sprite of each cell
};

}  // namespace render
