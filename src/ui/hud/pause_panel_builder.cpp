/*
 * Builds the pause canvas and wires its buttons to one UPause. BuildPauseCanvas makes the pause
 * button, the dim layer and the card with its title and four rows, then stores the parts UPause
 * needs in its fields; BuildPauseSettingsRows later adds the four remaining rows to the same card.
 * Both take their rows from kRows, and a row's place in that table fixes its height on the card,
 * so the rows added late land in the gap left between vibration and quit.
 */
#include "ui/hud/pause_panel_builder.h"

#include <functional>
#include <iterator>

#include "engine/text_table.h"
#include "engine/ui.h"
#include "ui/hud/hud_sprites.h"
#include "ui/hud/u_pause.h"

namespace {

constexpr engine::Color kCard{0.1f, 0.12f, 0.18f, 0.94f};
constexpr engine::Color kButton{0.22f, 0.5f, 0.95f, 1};
constexpr engine::Color kQuitButton{0.85f, 0.3f, 0.25f, 1};
constexpr float kButtonWidth = 640;
constexpr float kButtonHeight = 130;

engine::GameObject& Child(engine::World& world, const char* name, engine::GameObject& parent) {
    return world.CreateObject(name, &parent.GetTransform());
}

// Only the pictures that must catch taps pass raycast = true: the buttons and the dim layer. A tap
// on the card between two rows therefore reaches the dim layer behind it.
engine::Image& Picture(engine::GameObject& o, engine::Color color, int sprite, bool raycast = false) {
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
    image.raycastTarget = raycast;
    return image;
}

// The two components of a finished button that callers may store in UPause; no ownership goes with
// the pointers.
struct PanelButton {
    engine::Image* icon;
    engine::Label* text;
};

// A wide rounded button: the icon on the left, the text after it.
PanelButton Button(engine::World& world, engine::GameObject& card, const char* name, float y, int iconSprite,
                   const std::string& text, engine::Color color, std::function<void()> onClick,
                   UPause& pause) {
    engine::GameObject& b = Child(world, name, card);
    engine::AddRect(b, {0.5f, 1}, {0.5f, 1}, {0, y}, {kButtonWidth, kButtonHeight}, {0.5f, 1});
    Picture(b, color, sprites::kPanel, true);
    b.AddComponent<engine::Button>().onClick.AddListener(pause, std::move(onClick));
    engine::GameObject& icon = Child(world, "Icon", b);
    engine::AddRect(icon, {0, 0.5f}, {0, 0.5f}, {40, 0}, {84, 84}, {0, 0.5f});
    engine::Image& image = Picture(icon, {1, 1, 1, 1}, iconSprite);
    engine::GameObject& label = Child(world, "Text", b);
    // With stretched anchors the text is 640 - 160 = 480 units wide and shifted right by 60, so it
    // spans 140 to 620. The icon ends at 40 + 84 = 124.
    engine::AddRect(label, {0, 0}, {1, 1}, {60, 0}, {-160, 0});
    auto& l = label.AddComponent<engine::Label>();
    l.text = text;
    l.fontSize = 54;
    l.color = {1, 1, 1, 1};
    return {&image, &l};
}

// The panel's rows, top to bottom, 160 units apart below the title; quit stands a little apart.
struct RowDef {
    const char* name;
    int icon;
    engine::Color color;
    void (UPause::*action)();
};
// The order matters twice: it sets each row's position, and the builders pick rows by index (0 to
// 2 and the last for the canvas, 3 to 6 for the settings). Inserting a row means changing those
// indices and the card's height.
const RowDef kRows[] = {
    {"ResumeButton", hud_sprites::kPlay, kButton, &UPause::Resume},
    {"SoundButton", hud_sprites::kSoundOn, kButton, &UPause::ToggleSound},
    {"VibrationButton", hud_sprites::kVibration, kButton, &UPause::ToggleVibration},
    {"LanguageButton", hud_sprites::kLanguage, kButton, &UPause::NextLanguage},
    {"TextSizeButton", hud_sprites::kTextSize, kButton, &UPause::NextTextSize},
    {"ColorVisionButton", hud_sprites::kColorVision, kButton, &UPause::ToggleColorVision},
    {"MotionButton", hud_sprites::kMotion, kButton, &UPause::ToggleReducedMotion},
    {"QuitButton", hud_sprites::kHome, kQuitButton, &UPause::QuitToStart},
};

PanelButton Row(engine::World& world, engine::GameObject& card, const RowDef& row, UPause& pause) {
    // The index comes from the row's address, so row must be an element of kRows itself, never a
    // copy.
    const size_t i = static_cast<size_t>(&row - kRows);
    // Resume (0) lands at -180, language (3) at -660 and quit (7) at -180 - 1120 - 30 = -1330.
    // Quit is 130 high and ends at -1460, 40 above the bottom of the 1500-unit card.
    const float y = -180 - 160 * static_cast<float>(i) - (i + 1 == std::size(kRows) ? 30 : 0);
    auto action = row.action;
    return Button(
        world, card, row.name, y, row.icon, "", row.color, [&pause, action] { (pause.*action)(); }, pause);
}

}  // namespace

// Meant for one call per card: a second would stack another four rows on the first and point the
// fields at the new labels.
void BuildPauseSettingsRows(engine::World& world, engine::GameObject& card, UPause& pause) {
    pause.languageText = Row(world, card, kRows[3], pause).text;
    pause.textSizeText = Row(world, card, kRows[4], pause).text;
    pause.colorVisionText = Row(world, card, kRows[5], pause).text;
    pause.motionText = Row(world, card, kRows[6], pause).text;
}

void BuildPauseCanvas(engine::World& world, int sortOrder) {
    engine::InstantiateCanvas(world, "PauseCanvas", sortOrder, [&world](engine::GameObject& canvas) {
        // Added before the buttons because their listeners capture it by reference; its fields are
        // filled at the end, once the parts exist.
        auto& pause = canvas.AddComponent<UPause>();

        // Between the leaderboard and the counters, clear of the crowd in the middle.
        engine::GameObject& button = Child(world, "PauseButton", canvas);
        engine::AddRect(button, {0.5f, 1}, {0.5f, 1}, {0, -30}, {120, 120}, {0.5f, 1});
        Picture(button, {0.1f, 0.12f, 0.18f, 0.6f}, sprites::kPanel, true);
        button.AddComponent<engine::Button>().onClick.AddListener(pause, [&pause] { pause.Open(); });
        engine::GameObject& bars = Child(world, "Icon", button);
        engine::AddRect(bars, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
        Picture(bars, {1, 1, 1, 1}, hud_sprites::kPause);
        button.SetActive(false);

        // The dim layer takes every tap, so nothing under the panel reacts while paused.
        engine::GameObject& panel = Child(world, "PausePanel", canvas);
        engine::AddRect(panel, {0, 0}, {1, 1});
        Picture(panel, {0, 0, 0, 0.55f}, sprites::kPlain, true);
        panel.AddComponent<engine::Button>();
        engine::GameObject& card = Child(world, "Card", panel);
        engine::AddRect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 1500});
        Picture(card, kCard, sprites::kPanel);
        engine::GameObject& title = Child(world, "Title", card);
        engine::AddRect(title, {0.5f, 1}, {0.5f, 1}, {0, -40}, {700, 120}, {0.5f, 1});
        auto& titleText = title.AddComponent<engine::Label>();
        titleText.text = engine::Tr("pause.title");
        titleText.fontSize = 84;
        titleText.color = {1, 1, 1, 1};

        // The rows the panel always has; the settings rows join them when it first opens.
        const PanelButton resume = Row(world, card, kRows[0], pause);
        const PanelButton sound = Row(world, card, kRows[1], pause);
        const PanelButton vibration = Row(world, card, kRows[2], pause);
        const PanelButton quit = Row(world, card, kRows[std::size(kRows) - 1], pause);

        pause.panelObj = &panel;
        pause.pauseButtonObj = &button;
        pause.cardObj = &card;
        pause.titleText = &titleText;
        pause.resumeText = resume.text;
        // Sound and vibration hand over their icons too: hud_sprites has a crossed-out picture for
        // each.
        pause.soundIcon = sound.icon;
        pause.soundText = sound.text;
        pause.vibrationIcon = vibration.icon;
        pause.vibrationText = vibration.text;
        pause.quitText = quit.text;
    });
}
