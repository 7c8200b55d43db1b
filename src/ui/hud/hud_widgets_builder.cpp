/*
 * Builds the match HUD's gameplay widgets in code, objects, rects, images and labels, together
 * with the behaviours that later drive them. BuildGameplayHudWidgets wraps the build in one
 * template, whose callback stretches a root over the panel and hangs the leaderboard, the kill
 * counter and the two currency counters on it. The builders share Child, AddLabel and
 * BuildCounter, and hand the behaviours their parts through public fields. Nothing here moves or
 * refreshes a widget afterwards.
 */
#include "ui/hud/hud_widgets_builder.h"

#include <string>

#include "engine/text_table.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "ui/hud/hud_sprites.h"
#include "ui/hud/u_currency_text.h"
#include "ui/hud/u_game_leaderboard.h"
#include "ui/hud/u_game_leaderboard_section.h"
#include "ui/hud/u_kill_counter.h"
#include "ui/sprites.h"

namespace {

constexpr engine::Color kTextColor{0.15f, 0.18f, 0.25f, 1};
// Used as both anchor and pivot: y grows upwards, so y = 1 is the top edge and offsets down the
// screen are negative.
constexpr engine::Vector2 kTopLeft{0, 1};
constexpr engine::Vector2 kTopRight{1, 1};
constexpr float kMargin = 30;

// The counters sit on dark pills, so the arena's name tags and crowds never run through their digits.
constexpr engine::Color kCounterBackdrop{0.1f, 0.13f, 0.22f, 0.75f};
constexpr engine::Color kCounterText{1, 1, 1, 1};
constexpr float kCounterWidth = 300;
constexpr float kCounterTextInset = 40;

constexpr float kRowWidth = 440;
constexpr float kRowHeight = 60;
constexpr float kRowSpacing = 8;

engine::Label& AddLabel(engine::GameObject& o, float fontSize, engine::Label::Align align,
                        engine::Color color = kTextColor) {
    auto& label = o.AddComponent<engine::Label>();
    label.fontSize = fontSize;
    label.align = align;
    label.color = color;
    return label;
}

engine::GameObject& Child(engine::World& world, const std::string& name, engine::GameObject& parent) {
    return world.CreateObject(name, &parent.GetTransform());
}

// A row: its own rect moves between the slots; the visible part (background and text) is a child,
// so hiding the row leaves its behaviour in place. Rows start hidden, so the first refresh puts
// each one straight at its slot instead of shuffling the authored order into place.
UGameLeaderboardSection& BuildRow(engine::World& world, engine::GameObject& board, int index, bool isPlayer) {
    engine::GameObject& row = Child(world, "LeaderboardRow" + std::to_string(index), board);
    // Slots are 60 + 8 = 68 units apart, so row 2 starts 136 units below the board's top. The
    // section gets this rect so that it can move the row.
    auto& rect = engine::AddRect(row, kTopLeft, kTopLeft, {0, -index * (kRowHeight + kRowSpacing)},
                                 {kRowWidth, kRowHeight}, kTopLeft);
    engine::GameObject& root = Child(world, "Root", row);
    engine::AddRect(root, {0, 0}, {1, 1});
    root.SetActive(false);
    auto& background = root.AddComponent<engine::Image>();
    // The gold tint belongs to the row object, chosen once by index, and not to a rank or slot:
    // the row keeps it wherever it moves.
    background.color = isPlayer ? engine::Color{1, 0.85f, 0.3f, 0.85f} : engine::Color{1, 1, 1, 0.6f};
    background.raycastTarget = false;
    engine::GameObject& textObj = Child(world, "Text", root);
    // Stretched anchors add the negative size to the parent's: 440 - 24 leaves 416 units, with 12
    // free at each end.
    engine::AddRect(textObj, {0, 0}, {1, 1}, {0, 0}, {-24, 0});
    engine::Label& text = AddLabel(textObj, 40, engine::Label::Align::Left);

    auto& section = row.AddComponent<UGameLeaderboardSection>();
    section.rootObj = &root;
    section.background = &background;
    section.characterText = &text;
    section.rectTransform = &rect;
    return section;
}

void BuildLeaderboard(engine::World& world, engine::GameObject& parent) {
    engine::GameObject& board = Child(world, "GameLeaderboard", parent);
    const float height = UGameLeaderboard::kRowCount * (kRowHeight + kRowSpacing);
    engine::AddRect(board, kTopLeft, kTopLeft, {kMargin, -kMargin}, {kRowWidth, height}, kTopLeft);
    auto& leaderboard = board.AddComponent<UGameLeaderboard>();
    for (int i = 0; i < UGameLeaderboard::kRowCount; ++i)
        leaderboard.uSections[i] = &BuildRow(world, board, i, i == UGameLeaderboard::kPlayerRow);
}

// The pill (`name` + "Backdrop") and on it the counter's label (`name`), inset at both ends.
engine::Label& BuildCounter(engine::World& world, engine::GameObject& parent, const std::string& name,
                            float y, float height, float fontSize) {
    engine::GameObject& pill = Child(world, name + "Backdrop", parent);
    engine::AddRect(pill, kTopRight, kTopRight, {-kMargin, y}, {kCounterWidth, height}, kTopRight);
    auto& image = pill.AddComponent<engine::Image>();
    image.sprite = sprites::kPanel;
    image.color = kCounterBackdrop;
    image.raycastTarget = false;
    engine::GameObject& counter = Child(world, name, pill);
    // As a stretched rect, the label is 300 - 40 = 260 units wide, 20 in from each end of the
    // pill.
    engine::AddRect(counter, {0, 0}, {1, 1}, {0, 0}, {-kCounterTextInset, 0});
    return AddLabel(counter, fontSize, engine::Label::Align::Right, kCounterText);
}

void BuildKillCounter(engine::World& world, engine::GameObject& parent) {
    // Spans the panel, so the announcer can start off the screen's left edge.
    engine::GameObject& counter = Child(world, "KillCounter", parent);
    engine::AddRect(counter, {0, 0}, {1, 1});

    // The right-hand column, measured down from the top: this pill covers 30 to 120, money 132 to
    // 204, rating 216 to 288, and the pop-up starts at 300. The gaps are 12 units, so changing a
    // height or offset here means shifting what lies below it.
    engine::Label& countText = BuildCounter(world, counter, "KillCount", -kMargin, 90, 72);

    engine::GameObject& nice = Child(world, "Nice", counter);
    engine::AddRect(nice, kTopRight, kTopRight, {-kMargin, -300}, {320, 100}, kTopRight);
    // Passes a function, not a finished string, so the words are looked up when the label runs it.
    AddLabel(nice, 80, engine::Label::Align::Center, {1, 0.55f, 0.1f, 1}).Show([] {
        return engine::Tr("hud.nice");
    });

    engine::GameObject& announcer = Child(world, "KilledAnnouncer", counter);
    // Anchored to the left edge at 72% of the height, with the pivot on its own left side: x = 0
    // is flush with the edge and x = -560 is just out of sight.
    auto& announcerRect = engine::AddRect(announcer, {0, 0.72f}, {0, 0.72f}, {0, 0}, {560, 100}, {0, 0.5f});
    auto& banner = announcer.AddComponent<engine::Image>();
    banner.color = {0.1f, 0.1f, 0.12f, 0.75f};
    banner.raycastTarget = false;
    engine::GameObject& killed = Child(world, "KilledText", announcer);
    engine::AddRect(killed, {0, 0}, {1, 1});
    engine::Label& killedText = AddLabel(killed, 56, engine::Label::Align::Center, {1, 1, 1, 1});

    auto& killCounter = counter.AddComponent<UKillCounter>();
    killCounter.text = &countText;
    killCounter.prefix = "<sprite=" + std::to_string(hud_sprites::kSkull) + ">";
    killCounter.niceTransform = &nice.GetTransform();
    killCounter.killedText = &killedText;
    killCounter.killedAnnouncerTransform = &announcerRect;
}

template <class Counter>
void BuildCurrency(engine::World& world, engine::GameObject& parent, const char* name, float y,
                   const char* prefix) {
    engine::Label& label = BuildCounter(world, parent, name, y, 72, 52);
    // Sits on the label's own object. With text set here, UCurrencyText::Awake need not search for
    // the label.
    auto& counter = label.GetGameObject().AddComponent<Counter>();
    counter.text = &label;
    counter.prefix = prefix;
}

}  // namespace

void BuildGameplayHudWidgets(engine::World& world, engine::Transform& gameplayPanel) {
    engine::Template widgets("GameplayHudWidgets", [&world](engine::GameObject& root) {
        engine::AddRect(root, {0, 0}, {1, 1});
        BuildLeaderboard(world, root);
        BuildKillCounter(world, root);
        BuildCurrency<UCurrencyMoney>(world, root, "Money", -132, "<sprite=0>");  // the coin icon
        const std::string trophy = "<sprite=" + std::to_string(hud_sprites::kTrophy) + ">";
        // trophy lives only inside this callback; the counter's prefix is a std::string and takes
        // its own copy.
        BuildCurrency<UCurrencyRating>(world, root, "Rating", -216, trophy.c_str());
    });
    world.Instantiate(widgets, &gameplayPanel);
}
