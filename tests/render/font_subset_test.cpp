// The page's font subset against the whole font: the UI atlas bakes the same pixels from both, and
// every character of every file under data/ keeps its outline, so texts added there keep drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "render/ui_atlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace {

// A file that cannot be opened gives an empty vector, which Font::Init turns into a failure.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The codepoints of a UTF-8 text; bytes that are not UTF-8 are skipped.
void AddCodepoints(const std::vector<unsigned char>& s, std::set<uint32_t>& out) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = s[i];
        // The top bits of the lead byte tell how many bytes follow: 0xD0 >> 5 is 6, so one more. A
        // stray continuation byte matches no pattern and gives -1.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: five, four or three for one, two or three
        // followers. For D0 96, 0xD0 & 0x1F is 0x10; shifted by six and joined with 0x16 it makes
        // U+0416.
        uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= s.size() || (s[i + static_cast<size_t>(k)] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
        }
        // Only one byte is skipped after a broken sequence, so a valid character starting inside
        // it is still found.
        if (!ok) {
            ++i;
            continue;
        }
        // Control characters such as newline and tab are left out, as they are not drawn.
        if (cp >= 0x20) out.insert(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

// stb_truetype keeps a pointer to the font data, so bytes must stay unchanged while info is in
// use, and a copied Font would still point into the first one's bytes. Init has to succeed before
// Outline is called.
struct Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    explicit Font(const std::string& path) : bytes(ReadBytes(path)) {}
    bool Init() { return !bytes.empty() && stbtt_InitFont(&info, bytes.data(), 0); }
    std::vector<stbtt_vertex> Outline(uint32_t cp) {
        stbtt_vertex* v = nullptr;
        // A character with no shape, such as a space, gives a count of 0 and so an empty outline.
        const int n = stbtt_GetCodepointShape(&info, static_cast<int>(cp), &v);
        std::vector<stbtt_vertex> out(v, v + (n > 0 ? n : 0));
        stbtt_FreeShape(&info, v);
        return out;
    }
};

bool SameOutline(const std::vector<stbtt_vertex>& a, const std::vector<stbtt_vertex>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].cx != b[i].cx || a[i].cy != b[i].cy ||
            a[i].type != b[i].type)
            return false;
    return true;
}

TEST(FontSubset, TheAtlasBakesTheSamePixelsAndMetricsAsFromTheWholeFont) {
    render::UiAtlas whole, subset;
    whole.Build(render::kDefaultFontPath);
    subset.Build(THRONG_SUBSET_FONT);
    ASSERT_TRUE(whole.HasFont());
    ASSERT_TRUE(subset.HasFont());
    EXPECT_TRUE(whole.Pixels() == subset.Pixels());
    EXPECT_EQ(whole.Ascent(), subset.Ascent());
    EXPECT_EQ(whole.Descent(), subset.Descent());
    for (uint32_t cp = 0x20; cp < 0x100; ++cp) {
        const render::Glyph* a = whole.Find(cp);
        const render::Glyph* b = subset.Find(cp);
        // This must stop the test on a mismatch: past it, a non-null a means b is non-null too,
        // and both are dereferenced below.
        ASSERT_EQ(a == nullptr, b == nullptr) << cp;
        if (!a) continue;
        EXPECT_TRUE(a->x0 == b->x0 && a->y0 == b->y0 && a->x1 == b->x1 && a->y1 == b->y1 &&
                    a->advance == b->advance && a->uv.u0 == b->uv.u0 && a->uv.v1 == b->uv.v1)
            << cp;
    }
}

TEST(FontSubset, EveryCharacterUnderDataKeepsItsOutlineAndTheRestGoes) {
    Font whole(render::kDefaultFontPath), subset(THRONG_SUBSET_FONT);
    ASSERT_TRUE(whole.Init());
    ASSERT_TRUE(subset.Init());
    std::set<uint32_t> used;
    for (const auto& e : std::filesystem::recursive_directory_iterator(THRONG_SOURCE_DATA_DIR))
        if (e.is_regular_file()) AddCodepoints(ReadBytes(e.path().string()), used);
    // Without this floor, an empty data folder would let the loop below pass with nothing
    // compared.
    ASSERT_GT(used.size(), 40u);
    for (uint32_t cp : used)
        EXPECT_TRUE(SameOutline(whole.Outline(cp), subset.Outline(cp))) << "U+" << std::hex << cp;
    // Cyrillic and Greek capitals the texts do not use: drawn in the whole font, gone from the page's.
    for (uint32_t cp : {0x0416u, 0x03A8u}) {
        // Once a text under data/ uses the letter, the subset has to keep it, so the check no
        // longer applies.
        if (used.count(cp)) continue;
        EXPECT_FALSE(whole.Outline(cp).empty()) << cp;
        EXPECT_TRUE(subset.Outline(cp).empty()) << cp;
    }
    // The subset must stay under a quarter of the whole font's size.
    EXPECT_LT(subset.bytes.size() * 4, whole.bytes.size());
}

}  // namespace
