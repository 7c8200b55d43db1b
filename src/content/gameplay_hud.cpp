/*
 * Reads the match HUD's layout from JSON and builds the gameplay panel and pause canvas from it.
 * LoadHudLayout turns the file into a HudLayout, and BuildGameplayHud and BuildPauseHud take that
 * value without touching the file again. Some widgets come from other builders that know nothing
 * of the layout, so this code looks them up by object name afterwards and overwrites their
 * rectangles and text styles. Building therefore has to come before placing, and the names used
 * here must match the ones those builders give.
 */
#include "content/gameplay_hud.h"

#include "engine/ui.h"
#include "ui/hud/enemy_pointers_builder.h"
#include "ui/hud/hud_widgets_builder.h"
#include "ui/hud/pause_panel_builder.h"
#include "ui/hud/u_arena_effects.h"
#include "ui/hud/u_eliminated_banner.h"
#include "ui/hud/u_level_number.h"
#include "ui/hud/zone_indicators_builder.h"
#include "ui/sprites.h"

namespace {

// Overwrites the whole rectangle, so nothing the widget's own builder chose for it survives. A
// null object, or one without a RectTransform, is left alone; callers can pass FindChild's result
// straight in, but a renamed widget then keeps its old place without an error.
void Place(engine::GameObject* object, const RectLayout& layout) {
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    rect->anchorMin = layout.anchorMin;
    rect->anchorMax = layout.anchorMax;
    rect->anchoredPosition = layout.pos;
    rect->sizeDelta = layout.size;
    rect->pivot = layout.pivot;
}

// Searches depth first and returns the first match; the parent's own name is not tested. A match
// deep inside an earlier child wins over a direct child that comes later, so names looked up here
// should be unique within the panel.
engine::GameObject* FindChild(engine::Transform& parent, const std::string& name) {
    for (engine::Transform* child : parent.Children()) {
        if (child->GetGameObject().Name() == name) return &child->GetGameObject();
        if (engine::GameObject* found = FindChild(*child, name)) return found;
    }
    return nullptr;
}

HudCounterLayout ReadCounter(const engine::JsonReader& counters, const char* key) {
    engine::JsonReader r = counters.Object(key);
    HudCounterLayout c{ReadRectLayout(r.Field("rect")), ReadTextStyle(r.Field("text"))};
    r.Finish();
    return c;
}

// The pill `name` + "Backdrop" at the counter's rect, its label `name` inset on it.
void PlaceCounter(engine::Transform& panel, const std::string& name, const HudCounterLayout& counter,
                  const HudLayout& layout) {
    // Pill and label are looked up separately and each step checks for null, so a counter lacking
    // one of them still gets the other styled.
    engine::GameObject* pill = FindChild(panel, name + "Backdrop");
    Place(pill, counter.rect);
    if (auto* image = pill ? pill->GetComponent<engine::Image>() : nullptr)
        image->color = layout.counterBackdrop;
    engine::GameObject* text = FindChild(panel, name);
    // With anchors stretched over the pill, a negative sizeDelta shrinks the label: a 300 wide
    // pill with an inset of 40 leaves 260 for the text. Only the size changes here; anchors and
    // pivot stay as the widget builder set them.
    if (auto* rect = text ? text->GetComponent<engine::RectTransform>() : nullptr)
        rect->sizeDelta = {-layout.counterTextInset, 0};
    if (auto* label = text ? text->GetComponent<engine::Label>() : nullptr) {
        label->fontSize = counter.text.fontSize;
        label->color = counter.text.color;
        label->align = counter.text.align;
    }
}

// The component sits on the holder, which stays active, while the backdrop it shows starts
// inactive. The fade is a sibling of the backdrop, created first, so it lies behind it and is not
// switched off with it.
void BuildEliminatedBanner(engine::World& world, engine::Transform& gameplayPanel, const HudLayout& layout) {
    engine::GameObject& holder = world.CreateObject("EliminatedBanner", &gameplayPanel);
    engine::AddRect(holder, {0, 0}, {1, 1});
    // The arena dims behind the banner as the match is lost.
    engine::GameObject& fade = world.CreateObject("LossFade", &holder.GetTransform());
    engine::AddRect(fade, {0, 0}, {1, 1});
    auto& dim = fade.AddComponent<engine::Image>();
    // Alpha 0 keeps the dimming invisible until something raises it.
    dim.color = {0.02f, 0.02f, 0.05f, 0};
    // The fade stretches over the whole holder, so as a raycast target it would stand in the way
    // of touches meant for what lies beneath.
    dim.raycastTarget = false;
    engine::GameObject& banner = world.CreateObject("EliminatedBackdrop", &holder.GetTransform());
    AddRect(banner, layout.eliminated);
    auto& image = banner.AddComponent<engine::Image>();
    image.sprite = sprites::kPanel;
    image.color = layout.eliminatedBackdrop;
    image.raycastTarget = false;
    engine::GameObject& words = world.CreateObject("EliminatedText", &banner.GetTransform());
    engine::AddRect(words, {0, 0}, {1, 1});
    engine::Label& label = AddLabel(words, layout.eliminatedText);
    auto& shown = holder.AddComponent<UEliminatedBanner>();
    // These are plain pointers to objects under the holder or their components, so they belong to
    // the same subtree as the component that keeps them.
    shown.root = &banner;
    shown.fade = &dim;
    shown.text = &label;
    shown.byCrowd = layout.eliminatedByCrowd;
    shown.alone = layout.eliminatedAlone;
    banner.SetActive(false);
}

}  // namespace

// Starts from HudLayout's defaults and overwrites them section by section. The nested readers are
// finished before the root one. The two eliminated strings are text keys, not the words shown, and
// are stored without being looked up here.
HudLayout LoadHudLayout(const engine::Assets& assets) {
    engine::JsonReader root = assets.LoadJson(kHudLayoutFile);
    if (!root.IsObject()) root.Fail("expected an object");
    HudLayout layout;
    engine::JsonReader level = root.Object("levelNumber");
    layout.levelNumber = ReadRectLayout(level.Field("rect"));
    layout.levelNumberText = ReadTextStyle(level.Field("text"));
    level.Finish();
    layout.zoneTimer = ReadRectLayout(root.Field("zoneTimer"));
    layout.pauseButton = ReadRectLayout(root.Field("pauseButton"));
    engine::JsonReader counters = root.Object("counters");
    layout.counterBackdrop = counters.Color("backdrop");
    layout.counterTextInset = counters.Float("textInset", 0, 1000);
    layout.kills = ReadCounter(counters, "kills");
    layout.money = ReadCounter(counters, "money");
    layout.rating = ReadCounter(counters, "rating");
    counters.Finish();
    engine::JsonReader markers = root.Object("markers");
    layout.markerTopInset = markers.Float("topInset", 0, 1920);
    layout.markerBottomInset = markers.Float("bottomInset", 0, 1920);
    layout.markerSideInset = markers.Float("sideInset", 0, 540);
    markers.Finish();
    engine::JsonReader eliminated = root.Object("eliminated");
    layout.eliminated = ReadRectLayout(eliminated.Field("rect"));
    layout.eliminatedText = ReadTextStyle(eliminated.Field("text"));
    layout.eliminatedBackdrop = eliminated.Color("backdrop");
    layout.eliminatedByCrowd = eliminated.String("byCrowd");
    layout.eliminatedAlone = eliminated.String("alone");
    eliminated.Finish();
    root.Finish();
    return layout;
}

// Creation order is drawing order, and the named lookups depend on it too: a widget has to exist
// before Place or PlaceCounter can find it.
void BuildGameplayHud(engine::World& world, engine::Transform& gameplayPanel, const HudLayout& layout) {
    engine::GameObject& level = world.CreateObject("LevelNumber", &gameplayPanel);
    AddRect(level, layout.levelNumber);
    AddLabel(level, layout.levelNumberText);
    level.AddComponent<ULevelNumber>();
    // Markers first: the panels drawn after them stay on top.
    BuildEnemyPointers(world, gameplayPanel,
                       {layout.markerTopInset, layout.markerBottomInset, layout.markerSideInset});
    BuildZoneIndicators(world, gameplayPanel);
    // ZoneTimer is looked up after BuildZoneIndicators, since a lookup made earlier would find
    // nothing and Place would quietly skip it.
    Place(FindChild(gameplayPanel, "ZoneTimer"), layout.zoneTimer);
    BuildGameplayHudWidgets(world, gameplayPanel);
    // The three counters are restyled after BuildGameplayHudWidgets for the same reason; the names
    // also select the pills, "KillCount" leading to "KillCountBackdrop".
    PlaceCounter(gameplayPanel, "KillCount", layout.kills, layout);
    PlaceCounter(gameplayPanel, "Money", layout.money, layout);
    PlaceCounter(gameplayPanel, "Rating", layout.rating, layout);
    BuildEliminatedBanner(world, gameplayPanel, layout);
    // The match's effects run with the gameplay panel: from the first tap until the results.
    world.CreateObject("ArenaEffects", &gameplayPanel).AddComponent<UArenaEffects>();
}

void BuildPauseHud(engine::World& world, int sortOrder, const HudLayout& layout) {
    BuildPauseCanvas(world, sortOrder);
    // The canvas is a root object and is found by its name among the world's roots. The loop does
    // not stop at the first match, so a second root called PauseCanvas would have its button moved
    // as well.
    for (engine::GameObject* root : world.Roots())
        if (root->Name() == "PauseCanvas")
            Place(FindChild(root->GetTransform(), "PauseButton"), layout.pauseButton);
}
