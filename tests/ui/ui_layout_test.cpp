/*
 * Checks how JSON snippets become UI rectangles and text styles, and that faulty ones are refused
 * with a message naming the file and field. The snippets are parsed from strings under a made-up
 * file name, so no file on disk is needed and that name can be expected in the messages.
 */
#include "ui/ui_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data_error.h"

namespace {

RectLayout Rect(const std::string& json) {
    return ReadRectLayout(engine::JsonReader::Parse(json, "data/ui/test.json"));
}

// Returns an empty string when the rect is accepted, which equals none of the expected messages.
std::string RectError(const std::string& json) {
    try {
        Rect(json);
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "";
}

TEST(UiLayout, RectsReadTheirAnchorsPositionsSizesAndPivots) {
    RectLayout a = Rect(R"({"anchor": [0.5, 1], "pos": [0, -140], "size": [400, 80]})");
    EXPECT_EQ(a.anchorMin, (engine::Vector2{0.5f, 1}));
    // A single anchor sets both corners to the same point, and a pivot that is left out falls in
    // the middle.
    EXPECT_EQ(a.anchorMax, a.anchorMin);
    EXPECT_EQ(a.pos, (engine::Vector2{0, -140}));
    EXPECT_EQ(a.pivot, (engine::Vector2{0.5f, 0.5f}));
    RectLayout b = Rect(R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1]})");
    EXPECT_EQ(b.anchorMax, (engine::Vector2{1, 1}));
    // Stretched between two different anchors, the rect may leave out its size, which then reads
    // as zero.
    EXPECT_EQ(b.size, (engine::Vector2{0, 0}));
    EXPECT_EQ(b.pivot, (engine::Vector2{0, 1}));
}

TEST(UiLayout, FaultyRectsNameTheField) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"pos": [0, 0]})", "data/ui/test.json: anchor: missing (or anchorMin and anchorMax)"},
        {R"({"anchor": [0, 0], "anchorMin": [0, 0]})",
         "data/ui/test.json: anchor: give either anchor or anchorMin/anchorMax"},
        {R"({"anchor": [5, 0]})", "data/ui/test.json: anchor: expected fractions of the parent, [-1, 2]"},
        {R"({"anchor": [0, 0], "size": [1e9, 1]})",
         "data/ui/test.json: size: expected values in [-100000, 100000]"},
        {R"({"anchor": [0, 0], "colour": 1})", "data/ui/test.json: colour: unknown field"},
    };
    // Compares whole messages, so a change of wording has to be made here too.
    for (const auto& c : cases) EXPECT_EQ(RectError(c.json), c.message) << c.json;
}

TEST(UiLayout, TextStylesReadSizeColourAndAlignment) {
    TextStyle t = ReadTextStyle(engine::JsonReader::Parse(
        R"({"fontSize": 60, "color": "#FF0000", "align": "right"})", "data/ui/t.json"));
    EXPECT_EQ(t.fontSize, 60);
    EXPECT_EQ(t.color.r, 1);
    EXPECT_EQ(t.color.g, 0);
    EXPECT_EQ(t.align, engine::Label::Align::Right);
    EXPECT_THROW(
        ReadTextStyle(engine::JsonReader::Parse(R"({"fontSize": 60, "align": "middle"})", "data/ui/t.json")),
        engine::DataError);
}

}  // namespace
