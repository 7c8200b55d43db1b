// CPU side of UI drawing: screen-space quads (pixels, bottom-left origin) textured from the
// UiAtlas, built each frame into a reused vector of four corners a quad (drawn as the triangles
// 0 1 2 and 0 2 3 of each, from a shared index buffer).
//
// Rich text: <sprite=N> draws icon N (the coin for 0 or an unknown N) at the text's size, <color=#RRGGBB> /
// <color=#RRGGBBAA>
// ... </color> changes the colour; any other tag is dropped; '\n' breaks the line.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"
#include "render/ui_atlas.h"

namespace render {

// How a text is set in its box: as it is, shrunk (not below kMinTextScale of its size), wrapped
// at spaces onto lines that fit the box's height, or at the smallest size on one line cut with an
// ellipsis. Only a cut text does not fit.
struct TextFit {
    std::string text;  // with line breaks added, or cut and ended with '…'
    float pixelSize = 0;
    bool wrapped = false;
    bool cut = false;
};

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

class UiBatch {
public:
    explicit UiBatch(const UiAtlas& atlas) : atlas_(atlas) {}
    static constexpr size_t kVerticesPerQuad = 4;
    void Clear() { vertices_.clear(); }
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    size_t QuadCount() const { return vertices_.size() / kVerticesPerQuad; }

    void AddQuad(float x0, float y0, float x1, float y1, UvRect uv, engine::Color c);
    // sprite -1: plain rectangle, 0: coin, a drawn icon's number: that icon, other: rounded panel.
    void AddImage(const engine::Rect& r, engine::Color c, int sprite, float scale);
    void AddRoundedRect(const engine::Rect& r, engine::Color c, float radius);
    // Text in a rect, vertically centred, set as Fit() says. `outline` adds a dark shadow under the
    // glyphs for text over the 3D view.
    void AddText(std::string_view text, const engine::Rect& r, float pixelSize, engine::Color c,
                 engine::Label::Align align, bool outline, bool bold = false, float minPixelSize = 0);
    // Text centred on a point over the 3D view: on a rounded pill when the pill's alpha is above 0,
    // otherwise with the dark shadow; `bold` thickens the strokes.
    void AddBadge(std::string_view text, engine::Vector2 centre, float pixelSize, engine::Color c,
                  engine::Color pill, bool bold);
    // The rect a badge covers, its pill's rim included.
    engine::Vector2 BadgeSize(std::string_view text, float pixelSize, bool bold) const;
    static float BadgeRim(float pixelSize) { return pixelSize * 0.06f > 1.5f ? pixelSize * 0.06f : 1.5f; }
    // An icon turned by `radians` about its rect's centre (arrows).
    void AddRotatedIcon(const engine::Rect& r, engine::Color c, int sprite, float radians);
    // Width in pixels of the widest line at pixelSize.
    float MeasureWidth(std::string_view text, float pixelSize) const;
    // Height in pixels of `lines` lines at pixelSize.
    float BlockHeight(int lines, float pixelSize) const;
    static constexpr float kMinTextScale = 0.6f;
    // How the text fits a box of width x height pixels (height 0: any height, one line only), shrunk
    // to minPixelSize at the least (0: kMinTextScale of pixelSize). Text made larger for reading
    // gives the larger size where it fits and the authored size's minimum where it does not.
    TextFit Fit(std::string_view text, float width, float height, float pixelSize,
                float minPixelSize = 0) const;

private:
    template <class Emit>
    void Layout(std::string_view text, float scale, engine::Color base, Emit&& emit) const;
    std::string Wrap(std::string_view text, float pixelSize, float width) const;
    std::string Cut(std::string_view text, float pixelSize, float width) const;
    void DrawText(std::string_view text, const engine::Rect& r, float pixelSize, engine::Color c,
                  engine::Label::Align align, bool outline, bool bold);

    struct PlacedGlyph {
        int line;
        float lineX;           // where its line starts
        float x0, y0, x1, y1;  // from its line's start and the baseline
        UvRect uv;
        engine::Color color;
    };

    const UiAtlas& atlas_;
    std::vector<UiVertex> vertices_;
    std::vector<float> lineWidths_;
    std::vector<PlacedGlyph> glyphs_;
    // Wrapped and cut texts are worked out once, not every frame.
    mutable std::unordered_map<std::string, TextFit> fits_;
    mutable std::unordered_set<std::string> cutWarned_;
};

}  // namespace render
