/*
 * Checks UI layout, label text and pointer handling in a live world. Layout tests build a canvas
 * with rectangles below it and compare the resulting pixel rectangles with hand-worked ones,
 * measured from the bottom-left corner with y upwards. Pointer tests feed presses and releases
 * into the input, step the world so the UI can process them, and read which buttons reported a
 * click. Layout is given in UI units, which the canvas scales to pixels by screen height over
 * reference height.
 */
#include "engine/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/world.h"

namespace engine {
namespace {

// Compares with a tolerance of a thousandth of a pixel, since anchors, pivots and scale factors
// leave small rounding errors.
void ExpectRect(const Rect& r, const Rect& e) {
    EXPECT_NEAR(r.x, e.x, 1e-3f);
    EXPECT_NEAR(r.y, e.y, 1e-3f);
    EXPECT_NEAR(r.width, e.width, 1e-3f);
    EXPECT_NEAR(r.height, e.height, 1e-3f);
}

class UiTest : public ::testing::Test {
protected:
    World world;
    FixedStepDriver drive{world};

    GameObject& MakeCanvas(const std::string& name, int sortOrder = 0, float referenceHeight = 1920) {
        GameObject& o = world.CreateObject(name);
        auto& c = o.AddComponent<Canvas>();
        c.SetSortOrder(sortOrder);
        c.SetReferenceHeight(referenceHeight);
        o.AddComponent<RectTransform>();
        return o;
    }
    // The rectangle is parented to the given object. Position and size are in UI units, and the
    // size is added to the span between the anchors, so with equal anchors it is simply the size.
    RectTransform& MakeRect(const std::string& name, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax,
                            Vector2 pivot, Vector2 pos, Vector2 size) {
        GameObject& o = world.CreateObject(name, &parent.GetTransform());
        auto& r = o.AddComponent<RectTransform>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return r;
    }
    // Anchors at the parent's bottom-left corner with a centred pivot, so the centre can be read
    // as plain coordinates. The button keeps the pointer to the list, which must outlive it.
    Button& MakeButton(const std::string& name, GameObject& parent, Vector2 centre, Vector2 size,
                       std::vector<std::string>* clicks) {
        RectTransform& r = MakeRect(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
        auto& b = r.GetGameObject().AddComponent<Button>();
        b.onClick.AddListener([clicks, name] { clicks->push_back(name); });
        return b;
    }
    // Press and release fall in separate frames, so the UI handles each in its own update.
    void Tap(Vector2 down, Vector2 up) {
        world.GetInput().PointerDown(down);
        drive.Frames(1);
        world.GetInput().PointerUp(up);
        drive.Frames(1);
    }
};

// In the first row the anchor point is (540, 960), the offset moves it to (550, 980), and half the
// size taken off gives the corner (500, 955). For stretched anchors the size adds to the parent's:
// 1080 - 20 = 1060 wide.
TEST_F(UiTest, AnchorsPivotAndSizeLayOutRects) {
    struct Case {
        const char* name;
        int screenW, screenH;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect expect;  // pixels
    };
    const Case cases[] = {
        {"centre",
         1080,
         1920,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {500, 955, 100, 50}},
        {"bottom-left", 1080, 1920, {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50}, {5, 5, 100, 50}},
        {"top-right", 1080, 1920, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {970, 1860, 100, 50}},
        {"stretch", 1080, 1920, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1060, 1880}},
        {"stretch pivot",
         1080,
         1920,
         {0, 0.5f},
         {1, 0.5f},
         {0, 1},
         {30, 0},
         {-60, 200},
         {30, 760, 1020, 200}},
        // Half the reference height: everything in UI units shrinks by 2 on screen.
        {"scaled centre",
         540,
         960,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {250, 477.5f, 50, 25}},
        {"scaled stretch", 540, 960, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {5, 10, 530, 940}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the layout is read because the canvas scale follows the screen height; 960
        // against a reference of 1920 gives 0.5.
        world.SetScreenSize(c.screenW, c.screenH);
        GameObject& canvas = MakeCanvas("canvas");
        RectTransform& r = MakeRect("r", canvas, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->ScaleFactor(), static_cast<float>(c.screenH) / 1920);
        ExpectRect(r.ScreenRect(), c.expect);
        EXPECT_EQ(r.GetCanvas(), canvas.GetComponent<Canvas>());
        world.Destroy(canvas);
        drive.Frames(1);
    }
}

TEST_F(UiTest, NestedRectsAndScaleFollowTheirParents) {
    GameObject& canvas = MakeCanvas("canvas");
    // A 400x300 panel with its bottom-left corner at (100, 200); a plain object in between passes through.
    RectTransform& panel = MakeRect("panel", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300});
    GameObject& plain = world.CreateObject("plain", &panel.GetTransform());
    // The plain object has no rectangle, so the anchors refer to the panel. Its top-right corner
    // is (500, 500), which puts the child at (450, 460).
    RectTransform& child = MakeRect("child", plain, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 40});
    RectTransform& fill =
        MakeRect("fill", panel.GetGameObject(), {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(child.ScreenRect(), {450, 460, 50, 40});
    ExpectRect(fill.ScreenRect(), {100, 200, 200, 300});
    EXPECT_NEAR(fill.Size().x, 200, 1e-4f);

    // Scaling the panel around its pivot (bottom-left) scales its children with it.
    panel.GetTransform().SetLocalScale({2, 0.5f, 1});
    // The bottom-left pivot stays at (100, 200) while the panel becomes 800 x 150. The child, now
    // 100 x 20, still touches the top-right corner at (900, 350), hence (800, 330).
    ExpectRect(panel.ScreenRect(), {100, 200, 800, 150});
    ExpectRect(child.ScreenRect(), {800, 330, 100, 20});
    EXPECT_NEAR(child.Size().x, 50, 1e-4f);  // its own units do not change
}

// Places a rectangle by pixel under a scaled canvas and a scaled parent, with point and stretched
// anchors. The starting offset is arbitrary and must not affect the result.
TEST_F(UiTest, SetScreenPositionPutsThePivotOnThePixel) {
    world.SetScreenSize(540, 960);  // scale 0.5
    GameObject& canvas = MakeCanvas("canvas");
    RectTransform& panel = MakeRect("panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
    // Together with the canvas scale of 0.5 this makes one unit inside the panel one pixel. The
    // second case is then 80 x 60 pixels, and its top-left pivot puts the rectangle's corner at
    // (123, 396).
    panel.GetTransform().SetLocalScale({2, 2, 1});
    struct Case {
        Vector2 anchorMin, anchorMax, pivot;
    };
    for (const Case& c : {Case{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}, Case{{0, 0}, {0, 0}, {0, 1}},
                          Case{{0, 0}, {1, 0}, {0.25f, 0}}}) {
        RectTransform& r =
            MakeRect("r", panel.GetGameObject(), c.anchorMin, c.anchorMax, c.pivot, {33, -7}, {80, 60});
        r.SetScreenPosition({123, 456});
        Rect s = r.ScreenRect();
        // Recovers the pivot's pixel from the rectangle's corner and size, so the check holds for
        // whatever size the anchors produce.
        EXPECT_NEAR(s.x + c.pivot.x * s.width, 123, 1e-3f);
        EXPECT_NEAR(s.y + c.pivot.y * s.height, 456, 1e-3f);
    }
}

// A tag runs from an opening bracket to a closing one. A bracket that is never closed stays as
// text, and of two opening brackets in a row the first is kept and the second starts the tag.
TEST(UiLabel, PlainTextDropsTags) {
    struct Case {
        const char* text;
        const char* plain;
    };
    const Case cases[] = {{"<sprite=0> 100", " 100"}, {"a<b>c</b>d", "acd"},
                          {"1 < 2", "1 < 2"},         {"x<", "x<"},
                          {"<<sprite=1>", "<"},       {"", ""},
                          {"plain", "plain"}};
    for (const Case& c : cases) {
        Label l;
        l.text = c.text;
        EXPECT_EQ(l.PlainText(), c.plain) << c.text;
    }
}

TEST_F(UiTest, TopmostButtonGetsTheClick) {
    std::vector<std::string> clicks;
    GameObject& high = MakeCanvas("high", 5);  // made first, drawn last: higher sort order
    GameObject& low = MakeCanvas("low", 0);
    MakeButton("under", low, {200, 200}, {200, 200}, &clicks);  // 100..300
    MakeButton("over", low, {250, 250}, {200, 200}, &clicks);   // 150..350, later in the hierarchy
    // Lies over a corner of the first button but is not a raycast target, so hits must pass
    // through it.
    RectTransform& ghost = MakeRect("ghost", low, {0, 0}, {0, 0}, {0.5f, 0.5f}, {120, 120}, {40, 40});
    ghost.GetGameObject().AddComponent<Image>().raycastTarget = false;
    Button& popup = MakeButton("popup", high, {250, 250}, {60, 60}, &clicks);
    MakeButton("hidden", low, {700, 200}, {200, 200}, &clicks);
    // Covers the middle of the button made just before it. An image takes hits by default, so it
    // blocks the click even though it has no button of its own.
    MakeRect("panel", low, {0, 0}, {0, 0}, {0.5f, 0.5f}, {700, 200}, {100, 100})
        .GetGameObject()
        .AddComponent<Image>();
    Button& withIcon = MakeButton("withIcon", low, {500, 800}, {200, 200}, &clicks);
    // The icon is hit first because it is a child drawn over its button. The click must then go to
    // the button above it in the hierarchy.
    MakeRect("icon", withIcon.GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50})
        .GetGameObject()
        .AddComponent<Image>();
    MakeButton("under2", low, {900, 500}, {100, 100}, &clicks);
    // Has the same rectangle as the button before it. A button that is not interactable still
    // takes the hit, so the one below gets nothing.
    MakeButton("off", low, {900, 500}, {100, 100}, &clicks).interactable = false;
    drive.Frames(1);

    // A click needs press and release to land on the same button; the rows that end elsewhere or
    // start on nothing expect an empty list.
    struct Case {
        const char* name;
        Vector2 down, up;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {"only one under", {120, 120}, {121, 119}, {"under"}},  // through an image that takes no hits
        {"overlap: later wins", {300, 300}, {300, 300}, {"over"}},
        {"higher canvas wins", {250, 250}, {250, 250}, {"popup"}},
        {"edge counts", {220, 280}, {220, 280}, {"popup"}},
        {"up over another button", {120, 120}, {300, 300}, {}},
        {"up over nothing", {120, 120}, {2000, 2000}, {}},
        {"down over nothing", {2000, 2000}, {120, 120}, {}},
        {"panel image blocks", {700, 200}, {700, 200}, {}},
        {"beside the panel", {620, 120}, {620, 120}, {"hidden"}},
        {"icon clicks its button", {500, 800}, {500, 800}, {"withIcon"}},
        {"non-interactable blocks", {900, 500}, {900, 500}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        Tap(c.down, c.up);
        EXPECT_EQ(clicks, c.clicks);
    }
    // The hit test can also be asked directly, and it returns the button itself, not just a yes or
    // no.
    EXPECT_EQ(world.Ui().HitTest({250, 250}, world), &popup);
    // An inactive button is skipped, so the same spot now reaches the button on the lower canvas.
    popup.GetGameObject().SetActive(false);
    clicks.clear();
    Tap({250, 250}, {250, 250});
    EXPECT_EQ(clicks, std::vector<std::string>{"over"});
}

// Whether a press belongs to the UI is decided where it starts and holds until the frame of the
// release, even when the pointer leaves the button.
TEST_F(UiTest, PointerOverUiCoversTheWholePress) {
    std::vector<std::string> clicks;
    GameObject& canvas = MakeCanvas("canvas");
    Button& b = MakeButton("b", canvas, {200, 200}, {100, 100}, &clicks);
    Input& in = world.GetInput();
    in.PointerDown({200, 200});
    drive.Frames(1);
    EXPECT_TRUE(world.Ui().PointerOverUi());
    in.PointerMove({900, 900});
    drive.Frames(2);
    EXPECT_TRUE(world.Ui().PointerOverUi());
    in.PointerUp({900, 900});
    drive.Frames(1);
    EXPECT_TRUE(world.Ui().PointerOverUi());  // the frame of the release still belongs to the UI
    drive.Frames(1);
    EXPECT_FALSE(world.Ui().PointerOverUi());
    // The release happened far from the button, so the press counted as UI but made no click.
    EXPECT_TRUE(clicks.empty());

    // A press that starts beside the button is not over the UI. The canvas itself has a rectangle
    // but neither image nor button, so it does not take the hit.
    in.PointerDown({600, 600});
    drive.Frames(1);
    EXPECT_FALSE(world.Ui().PointerOverUi());
    in.PointerUp({600, 600});
    drive.Frames(1);

    // Down, then the button dies before the release: no click, no crash.
    in.PointerDown({200, 200});
    drive.Frames(1);
    world.Destroy(b.GetGameObject());
    // Lets the destruction happen while the pointer is still held, so the release has to cope with
    // a pressed button that no longer exists.
    drive.Frames(1);
    in.PointerUp({200, 200});
    drive.Frames(1);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace engine
