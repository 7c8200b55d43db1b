/*
 * Turns text, images and icons into a flat list of textured quads, four vertices each. Text takes
 * two passes: a layout walk reads tags and UTF-8 and reports glyph boxes and line widths through a
 * callback, then the drawing code places those boxes in a rectangle and appends them once per
 * shadow, bold copy and final text. Measuring uses the same walk, so measured and drawn widths
 * agree. Text far too wide is first wrapped or cut, and the result is cached. Quads land in call
 * order, so what lies beneath is added first.
 */
#include "render/ui_batch.h"

#include <cmath>

#include <algorithm>
#include <cstdint>

#include "engine/log.h"

namespace render {
namespace {

// Next codepoint of UTF-8 text; malformed bytes read as '?'.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    // The caller guarantees i < s.size(). Each path moves i forward by at least one byte, so a
    // loop over the text ends even on garbage. For the bytes E2 80 A6 the lead asks for two more
    // bytes and leaves the bits 2; those bytes add 0 and 26 hex, which makes U+2026.
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    const size_t extra = (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 0;
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return '?';
    }
    uint32_t cp = lead & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        // Only the lead is skipped: the byte that broke the sequence may itself start a valid
        // character and is read next time.
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += extra + 1;
    return cp;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Wants exactly 6 or 8 digits, without the '#'; with 6 the alpha stays 1. `out` is written only
// once each pair has parsed, so a bad string leaves it alone. FF8000 gives 1, 0.502, 0 and alpha
// 1.
bool ParseHexColor(std::string_view hex, engine::Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < hex.size() / 2; ++k) {
        int hi = HexDigit(hex[k * 2]), lo = HexDigit(hex[k * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// The N of a <sprite=N> tag; anything that is not a small number reads as the coin (0).
int SpriteNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return 0;
    int n = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return 0;
        n = n * 10 + (ch - '0');
    }
    return n;
}

}  // namespace

void UiBatch::AddQuad(float x0, float y0, float x1, float y1, UvRect uv, engine::Color c) {
    // The atlas's first row is its top: the quad's top edge takes v0.
    UiVertex a{x0, y0, uv.u0, uv.v1, c.r, c.g, c.b, c.a};
    UiVertex b{x1, y0, uv.u1, uv.v1, c.r, c.g, c.b, c.a};
    UiVertex d{x1, y1, uv.u1, uv.v0, c.r, c.g, c.b, c.a};
    UiVertex e{x0, y1, uv.u0, uv.v0, c.r, c.g, c.b, c.a};
    vertices_.insert(vertices_.end(), {a, b, d, e});
}

void UiBatch::AddImage(const engine::Rect& r, engine::Color c, int sprite, float scale) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    if (sprite < 0) {
        AddQuad(r.x, r.y, r.x + r.width, r.y + r.height, atlas_.White(), c);
    } else if (sprite == 0) {
        AddQuad(r.x, r.y, r.x + r.width, r.y + r.height, atlas_.Coin(), c);
    } else if (const UvRect* icon = sprite >= 2 ? atlas_.Icon(sprite) : nullptr) {
        AddQuad(r.x, r.y, r.x + r.width, r.y + r.height, *icon, c);
    } else {
        AddRoundedRect(r, c, 24.0f * scale);
    }
}

void UiBatch::AddRoundedRect(const engine::Rect& r, engine::Color c, float radius) {
    // Nine slices: corners from the panel icon's quarters, the rest stretched from its middle.
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    // The radius is now at most half of either side, so opposite corners meet but do not cross. A
    // 100 x 40 rect asked for radius 24 gets 20: the middle row then has no height, is skipped
    // below, and six quads come out instead of nine.
    UvRect p = atlas_.Panel();
    float um = (p.u0 + p.u1) * 0.5f, vm = (p.v0 + p.v1) * 0.5f;
    float xs[4] = {r.x, r.x + radius, r.x + r.width - radius, r.x + r.width};
    float ys[4] = {r.y, r.y + radius, r.y + r.height - radius, r.y + r.height};
    float us[4] = {p.u0, um, um, p.u1};
    float vs[4] = {p.v1, vm, vm, p.v0};  // bottom row of the screen is the icon's last row
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            AddQuad(xs[i], ys[j], xs[i + 1], ys[j + 1], {us[i], vs[j + 1], us[i + 1], vs[j]}, c);
        }
    }
}

// Walks the rich text and calls emit(kind, x0, y0, x1, y1, uv, color, lineIndex) for every glyph
// and icon, in baked pixels scaled by `scale`, pen starting at (0, 0) on the first baseline, y up.
// kind 0 is a line end (x0 holds the line's width).
template <class Emit>
void UiBatch::Layout(std::string_view text, float scale, engine::Color base, Emit&& emit) const {
    // Scale enters each position and width as a plain factor, so half the scale gives the same
    // layout halved; DrawText relies on this when it shrinks. The colour survives a line break, so
    // a coloured run that gets wrapped keeps its colour.
    engine::Color color = base;
    float pen = 0;
    int line = 0;
    const float lineHeight = (atlas_.Ascent() + atlas_.Descent()) * 1.15f * scale;
    size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (ch == '<') {
            size_t close = text.find('>', i);
            // A '<' with no '>' after it is not a tag: it falls through and is drawn as a
            // character.
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                i = close + 1;
                if (tag.rfind("sprite=", 0) == 0) {
                    // A margin of 0.05 on each side of the icon makes the advance 1.1 sizes. Icons
                    // are drawn in white with only the base alpha, so a surrounding colour tag
                    // does not tint them, but a fading text fades them too.
                    float size = (atlas_.Ascent() + atlas_.Descent()) * 0.85f * scale;
                    float y0 = -line * lineHeight - atlas_.Descent() * scale * 0.6f;
                    const UvRect* icon = atlas_.Icon(SpriteNumber(tag.substr(7)));
                    emit(1, pen + size * 0.05f, y0, pen + size * 1.05f, y0 + size,
                         icon ? *icon : atlas_.Coin(), engine::Color{1, 1, 1, base.a}, line);
                    pen += size * 1.1f;
                } else if (tag.rfind("color=#", 0) == 0) {
                    engine::Color parsed;
                    if (ParseHexColor(tag.substr(7), parsed))
                        color = {parsed.r, parsed.g, parsed.b, parsed.a * base.a};
                } else if (tag == "/color") {
                    color = base;
                }
                continue;
            }
        }
        if (ch == '\n') {
            emit(0, pen, 0, 0, 0, UvRect{}, color, line);
            pen = 0;
            ++line;
            ++i;
            continue;
        }
        uint32_t cp = NextCodepoint(text, i);
        const Glyph* g = atlas_.Find(cp);
        if (!g) continue;
        float base_y = -line * lineHeight;
        // Glyph boxes count y downwards from the baseline, the screen upwards, so the signs flip
        // and y1 becomes the bottom edge. A glyph from -20 to 5 at scale 1 spans -5 to 20.
        emit(1, pen + g->x0 * scale, base_y - g->y1 * scale, pen + g->x1 * scale, base_y - g->y0 * scale,
             g->uv, color, line);
        pen += g->advance * scale;
    }
    // The last line has no line break to end it. Without this call its width would be lost; with
    // it even empty text reports one line.
    emit(0, pen, 0, 0, 0, UvRect{}, color, line);
}

float UiBatch::MeasureWidth(std::string_view text, float pixelSize) const {
    if (!atlas_.HasFont()) return 0;
    float widest = 0;
    Layout(text, pixelSize / UiAtlas::kBakePixels, engine::Color{},
           [&](int kind, float x0, float, float, float, UvRect, engine::Color, int) {
               if (kind == 0) widest = std::max(widest, x0);
           });
    return widest;
}

float UiBatch::BlockHeight(int lines, float pixelSize) const {
    const float em = (atlas_.Ascent() + atlas_.Descent()) * pixelSize / UiAtlas::kBakePixels;
    return em + static_cast<float>(std::max(lines, 1) - 1) * em * 1.15f;
}

std::string UiBatch::Wrap(std::string_view text, float pixelSize, float width) const {
    std::string out, line;
    size_t i = 0;
    // The bound is <= so that the last word, which no separator follows, gets a pass of its own; i
    // ends at size + 1.
    while (i <= text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", i), text.size());
        const std::string_view word = text.substr(i, end - i);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // A word wider than the box still gets a line to itself, because an empty line accepts
        // anything; Fit therefore measures the result again. If "aa bb" fits and "aa bb cc" does
        // not, "cc" starts the second line.
        if (!line.empty() && MeasureWidth(candidate, pixelSize) > width) {
            out += line + "\n";
            line = std::string(word);
        } else {
            line = std::move(candidate);
        }
        if (end < text.size() && text[end] == '\n') {
            out += line + "\n";
            line.clear();
        }
        i = end + 1;
    }
    return out + line;
}

std::string UiBatch::Cut(std::string_view text, float pixelSize, float width) const {
    const std::string ellipsis = "\xE2\x80\xA6";
    std::string s(text);
    for (char& ch : s)
        if (ch == '\n') ch = ' ';
    // Each pass removes at least one byte, so the loop ends, at worst with only the ellipsis left.
    // That may itself be wider than the box; DrawText then shrinks it.
    while (!s.empty() && MeasureWidth(s + ellipsis, pixelSize) > width) {
        // Drop a whole tag or a whole UTF-8 character from the end.
        const size_t open = s.rfind('<');
        // A tag goes as one piece: cut halfway it would lose its '>' and appear on screen as text.
        if (s.back() == '>' && open != std::string::npos) {
            s.erase(open);
            continue;
        }
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
        if (!s.empty()) s.pop_back();
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s + ellipsis;
}

TextFit UiBatch::Fit(std::string_view text, float width, float height, float pixelSize,
                     float minPixelSize) const {
    TextFit fit{std::string(text), pixelSize, false, false};
    if (!atlas_.HasFont() || width <= 0 || pixelSize <= 0) return fit;
    const float minScale = minPixelSize > 0 ? std::min(minPixelSize / pixelSize, 1.0f) : kMinTextScale;
    const float widest = MeasureWidth(text, pixelSize);
    if (widest <= width) return fit;
    // Mild overflow is cured by shrinking alone. At 20 pixels, a text 150 wide in a box of 120 has
    // the ratio 0.8, which passes the default 0.6, and the size becomes 16.
    if (width / widest >= minScale) {
        fit.pixelSize = pixelSize * width / widest;
        return fit;
    }
    std::string key = fit.text;
    for (float v : {width, height, pixelSize, minScale}) key += "\x1F" + std::to_string(v);
    if (auto it = fits_.find(key); it != fits_.end()) return it->second;
    // Emptied whole once it has grown past 256, so texts that keep changing cannot fill memory;
    // those still in use are worked out again.
    if (fits_.size() > 256) fits_.clear();
    // Lines at the largest size from the full one down to the smallest at which they fit both ways.
    constexpr int kSteps = 8;
    // With 20 pixels and a minimum scale of 0.6 the sizes tried are 20, 19 and so on down to 12. A
    // height of 0 skips the loop, which leaves cutting.
    for (int step = 0; step <= kSteps && height > 0; ++step) {
        const float size = pixelSize * (1 - (1 - minScale) * static_cast<float>(step) / kSteps);
        std::string lines = Wrap(text, size, width);
        const int count = 1 + static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
        if (count > 1 && MeasureWidth(lines, size) <= width && BlockHeight(count, size) <= height)
            return fits_[key] = {std::move(lines), size, true, false};
    }
    const float size = pixelSize * minScale;
    // Once per text: a translation or a setting that outgrows its box should be heard of.
    if (cutWarned_.size() < 64 && cutWarned_.insert(std::string(text)).second)
        engine::Log::Warning("a text does not fit its box even at the smallest size and is cut: \"" +
                             std::string(text) + "\"");
    return fits_[key] = {Cut(text, size, width), size, false, true};
}

void UiBatch::AddText(std::string_view text, const engine::Rect& r, float pixelSize, engine::Color c,
                      engine::Label::Align align, bool outline, bool bold, float minPixelSize) {
    if (!atlas_.HasFont() || text.empty() || pixelSize <= 0 || c.a <= 0) return;
    if (r.width > 0) {
        // Text that fits or needs only mild shrinking goes straight to DrawText, which does that
        // shrinking itself, and no string is copied. The threshold must match the one in Fit, or
        // the two would disagree on when to wrap.
        const float minScale = minPixelSize > 0 ? std::min(minPixelSize / pixelSize, 1.0f) : kMinTextScale;
        const float widest = MeasureWidth(text, pixelSize);
        if (widest > r.width && r.width / widest < minScale) {
            const TextFit fit = Fit(text, r.width, r.height, pixelSize, minPixelSize);
            DrawText(fit.text, r, fit.pixelSize, c, align, outline, bold);
            return;
        }
    }
    DrawText(text, r, pixelSize, c, align, outline, bold);
}

void UiBatch::DrawText(std::string_view text, const engine::Rect& r, float pixelSize, engine::Color c,
                       engine::Label::Align align, bool outline, bool bold) {
    float scale = pixelSize / UiAtlas::kBakePixels;
    // The lines' widths and the glyphs in one walk; a text shrunk to its box walks again.
    lineWidths_.clear();
    glyphs_.clear();
    float widest = 0;
    auto glyph = [&](int kind, float x0, float y0, float x1, float y1, UvRect uv, engine::Color col,
                     int line) {
        if (kind != 0) glyphs_.push_back({line, 0, x0, y0, x1, y1, uv, col});
    };
    Layout(text, scale, c,
           [&](int kind, float x0, float y0, float x1, float y1, UvRect uv, engine::Color col, int line) {
               if (kind == 0) {
                   lineWidths_.push_back(x0);
                   widest = std::max(widest, x0);
               }
               glyph(kind, x0, y0, x1, y1, uv, col, line);
           });
    // The widths are scaled in place and the second walk uses the bare `glyph` callback, which
    // ignores line ends; the first callback would append each width twice.
    if (widest > r.width && r.width > 0) {
        float shrink = r.width / widest;
        scale *= shrink;
        for (float& w : lineWidths_) w *= shrink;
        glyphs_.clear();
        Layout(text, scale, c, glyph);
    }
    const float lineHeight = (atlas_.Ascent() + atlas_.Descent()) * 1.15f * scale;
    const float lines = static_cast<float>(lineWidths_.size());
    // Centre the block of lines: the first baseline sits an ascent below the block's top.
    const float blockHeight = (atlas_.Ascent() + atlas_.Descent()) * scale + (lines - 1) * lineHeight;
    const float top = r.y + r.height * 0.5f + blockHeight * 0.5f;
    const float baseline = top - atlas_.Ascent() * scale;
    auto lineX = [&](int line) {
        float w = line < static_cast<int>(lineWidths_.size()) ? lineWidths_[static_cast<size_t>(line)] : 0;
        switch (align) {
            case engine::Label::Align::Left:
                return r.x;
            case engine::Label::Align::Right:
                return r.x + r.width - w;
            case engine::Label::Align::Center:
                break;
        }
        return r.x + (r.width - w) * 0.5f;
    };
    // The glyphs laid out once, then drawn at each offset (shadows, faux bold, the text itself).
    for (PlacedGlyph& g : glyphs_) g.lineX = lineX(g.line);
    auto draw = [&](float dx, float dy, bool shadow) {
        const float oy = baseline + dy;
        for (const PlacedGlyph& g : glyphs_) {
            const engine::Color drawn = shadow ? engine::Color{0.1f, 0.1f, 0.15f, g.color.a * 0.7f} : g.color;
            const float ox = g.lineX + dx;
            AddQuad(ox + g.x0, oy + g.y0, ox + g.x1, oy + g.y1, g.uv, drawn);
        }
    };
    // y points up, so -o puts the copies below the text, and they are drawn first so that the text
    // covers them. At 20 pixels o is 1.2; small text keeps a full pixel.
    if (outline) {
        float o = std::max(1.0f, pixelSize * 0.06f);
        draw(o, -o, true);
        draw(-o * 0.5f, -o, true);
    }
    if (bold) {
        // Faux bold: the glyphs again a little to each side.
        const float b = std::max(0.75f, pixelSize * 0.035f);
        draw(-b, 0, false);
        draw(b, 0, false);
    }
    draw(0, 0, false);
}

engine::Vector2 UiBatch::BadgeSize(std::string_view text, float pixelSize, bool bold) const {
    const float rim = BadgeRim(pixelSize);
    return {MeasureWidth(text, pixelSize) + pixelSize * (bold ? 0.75f : 0.6f) + 2 * rim,
            pixelSize * 1.3f + 2 * rim};
}

void UiBatch::AddBadge(std::string_view text, engine::Vector2 centre, float pixelSize, engine::Color c,
                       engine::Color pill, bool bold) {
    if (!atlas_.HasFont() || text.empty() || pixelSize <= 0) return;
    if (pill.a > 0) {
        // A dark rim round the pill so a pale pill still reads on pale ground.
        const float rim = BadgeRim(pixelSize);
        const engine::Vector2 size = BadgeSize(text, pixelSize, bold);
        const float w = size.x - 2 * rim, h = size.y - 2 * rim;
        // The rim is a larger pill laid down first. Both radii are half their own height, so the
        // ends are round and the border stays equally wide all along.
        AddRoundedRect({centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y},
                       {0.02f, 0.03f, 0.06f, 0.6f * pill.a}, size.y * 0.5f);
        AddRoundedRect({centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, pill, h * 0.5f);
    }
    // A box 8192 wide around the centre and without height: centring puts the text on the point
    // itself, and only a text wider than that would be shrunk or cut.
    AddText(text, {centre.x - 4096, centre.y, 8192, 0}, pixelSize, c, engine::Label::Align::Center,
            pill.a <= 0, bold);
}

void UiBatch::AddRotatedIcon(const engine::Rect& r, engine::Color c, int sprite, float radians) {
    const UvRect* icon = sprite >= 2 ? atlas_.Icon(sprite) : nullptr;
    if (!icon || r.width <= 0 || r.height <= 0 || c.a <= 0) {
        AddImage(r, c, sprite, 1);
        return;
    }
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    auto corner = [&](float dx, float dy, float u, float v) {
        // Turns an offset from the centre anticlockwise, y being up: at a quarter turn (hw, 0)
        // becomes (0, hw), so an arrow pointing right points up. Texture coordinates stay with
        // their corner.
        return UiVertex{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs, u, v, c.r, c.g, c.b, c.a};
    };
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const UiVertex a = corner(-hw, -hh, icon->u0, icon->v1), b = corner(hw, -hh, icon->u1, icon->v1);
    const UiVertex d = corner(hw, hh, icon->u1, icon->v0), e = corner(-hw, hh, icon->u0, icon->v0);
    vertices_.insert(vertices_.end(), {a, b, d, e});
}

}  // namespace render
