/*
 * Turns JSON descriptions of rects and text styles into plain structs, and applies those structs
 * to game objects. The Read functions check each value as they take it and report a bad one on the
 * reader at its own field. The Add functions trust the structs and check nothing, so limits belong
 * in the reading half.
 */
#include "ui/ui_layout.h"

#include "engine/game_object.h"

namespace {

constexpr float kMaxUnits = 100000;

engine::Vector2 Fraction(const engine::JsonReader& r, const std::string& key, engine::Vector2 fallback) {
    if (!r.Has(key)) return fallback;
    engine::JsonReader f = r.Field(key);
    engine::Vector2 v = f.AsVec2();
    // Written as a negated range so that NaN, which fails every comparison, is reported too.
    // Values a little outside the parent are allowed: 1.5 passes, 2.5 does not.
    if (!(v.x >= -1 && v.x <= 2 && v.y >= -1 && v.y <= 2))
        f.Fail("expected fractions of the parent, [-1, 2]");
    return v;
}

engine::Vector2 Units(const engine::JsonReader& r, const std::string& key, engine::Vector2 fallback,
                      float min) {
    if (!r.Has(key)) return fallback;
    engine::JsonReader f = r.Field(key);
    engine::Vector2 v = f.AsVec2();
    // Negated for the same reason as in Fraction. The lower bound comes from the caller and also
    // appears in the message.
    if (!(v.x >= min && v.x <= kMaxUnits && v.y >= min && v.y <= kMaxUnits))
        f.Fail("expected values in [" + std::to_string(static_cast<int>(min)) + ", 100000]");
    return v;
}

}  // namespace

RectLayout ReadRectLayout(const engine::JsonReader& r) {
    if (!r.IsObject()) r.Fail("expected a rect object");
    RectLayout s;
    if (r.Has("anchor")) {
        if (r.Has("anchorMin") || r.Has("anchorMax"))
            r.FailField("anchor", "give either anchor or anchorMin/anchorMax");
        // The short form sets both corners to one point: an anchor of [0.5, 1] gives anchorMin and
        // anchorMax of (0.5, 1).
        s.anchorMin = s.anchorMax = Fraction(r, "anchor", {0.5f, 0.5f});
    } else {
        // The long form needs both corners; one alone is reported, not completed from a default.
        if (!r.Has("anchorMin") || !r.Has("anchorMax"))
            r.FailField("anchor", "missing (or anchorMin and anchorMax)");
        s.anchorMin = Fraction(r, "anchorMin", {0.5f, 0.5f});
        s.anchorMax = Fraction(r, "anchorMax", {0.5f, 0.5f});
    }
    s.pos = Units(r, "pos", {}, -kMaxUnits);
    // The lower bound is negative here as well, so a size below zero is accepted.
    s.size = Units(r, "size", {0, 0}, -kMaxUnits);
    s.pivot = Fraction(r, "pivot", {0.5f, 0.5f});
    r.Finish();
    return s;
}

TextStyle ReadTextStyle(const engine::JsonReader& r) {
    if (!r.IsObject()) r.Fail("expected a text style object");
    TextStyle t;
    // The size is asked for without a fallback, unlike the colour and the alignment, and must lie
    // in 4 to 1000.
    t.fontSize = r.Float("fontSize", 4, 1000);
    t.color = r.ColorOr("color", t.color);
    const std::string align = r.StringOr("align", "center");
    if (align == "left")
        t.align = engine::Label::Align::Left;
    else if (align == "right")
        t.align = engine::Label::Align::Right;
    else if (align == "center")
        t.align = engine::Label::Align::Center;
    else
        r.FailField("align", "expected left, center or right");
    r.Finish();
    return t;
}

engine::RectTransform& AddRect(engine::GameObject& object, const RectLayout& layout) {
    // The engine:: prefix picks the engine's function, which takes the fields one by one, not this
    // overload.
    return engine::AddRect(object, layout.anchorMin, layout.anchorMax, layout.pos, layout.size, layout.pivot);
}

engine::Label& AddLabel(engine::GameObject& object, const TextStyle& style) {
    auto& label = object.AddComponent<engine::Label>();
    label.fontSize = style.fontSize;
    label.color = style.color;
    label.align = style.align;
    return label;
}
