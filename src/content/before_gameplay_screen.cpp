/*
 * Builds the objects of the before-match panel in code and wires them to the components that run
 * them. BuildBeforeGameplayScreen wraps the world and the ShopData in a Builder and passes it to a
 * helper for each larger block. Rects and styles are mostly looked up by name in ShopData, so
 * layout changes usually belong in the data. Siblings created later lie above earlier ones, so the
 * order of the calls is also the stacking order. AttachPlayerUpgrades works apart from the panel:
 * its effects read the same level variables that the upgrade buttons are given.
 */
#include "content/before_gameplay_screen.h"

#include <algorithm>
#include <string>

#include "arena/player.h"
#include "crowd/character_color_scheme.h"
#include "crowd/characters_inside_container.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/group_circle.h"
#include "engine/accessibility.h"
#include "engine/number_format.h"
#include "engine/text_table.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "ui/hud/u_before_gameplay.h"
#include "ui/hud/u_currency_text.h"
#include "ui/hud/u_infinity_tutorial.h"
#include "ui/hud/u_level_number.h"
#include "ui/hud/u_level_stages.h"
#include "ui/hud/u_tap_to_start.h"
#include "ui/shop/player_upgrade_controllers.h"
#include "ui/shop/shop_data.h"
#include "ui/shop/shop_sprites.h"
#include "ui/shop/u_shop.h"
#include "ui/shop/u_start_rw_get_bigger.h"
#include "ui/shop/u_visual_shop.h"

namespace {

// Lives on the stack of BuildBeforeGameplayScreen and holds only references and a pointer, so a
// callback that outlasts the build must not capture it. The callbacks below copy the values they
// need, or refer to a component or to the ShopData itself.
struct Builder {
    engine::World& world;
    const ShopData& shop;
    const CharactersInsideContainersData* skins = nullptr;

    engine::GameObject& Node(const std::string& name, engine::GameObject& parent, const RectLayout& rect) {
        engine::GameObject& o = world.CreateObject(name, &parent.GetTransform());
        AddRect(o, rect);
        return o;
    }
    // The name serves twice: as the object's name and as the key of its rect in ShopData. Where
    // the two must differ, the caller renames the object afterwards with SetName.
    engine::GameObject& Node(const std::string& name, engine::GameObject& parent) {
        return Node(name, parent, shop.Rect(name));
    }
    // A picture; decorations outside buttons let presses through to what lies below.
    static engine::Image& Picture(engine::GameObject& o, int sprite, engine::Color color,
                                  bool raycast = false) {
        auto& image = o.AddComponent<engine::Image>();
        image.sprite = sprite;
        image.color = color;
        image.raycastTarget = raycast;
        return image;
    }
    // `name` picks the rect and `style` the look, so several labels can share one style. `text` is
    // for fixed words; translated labels leave it empty and call Show on the label returned.
    engine::Label& Text(const std::string& name, engine::GameObject& parent, const std::string& style,
                        const std::string& text = "") {
        engine::GameObject& o = Node(name, parent);
        engine::Label& label = AddLabel(o, shop.Text(style));
        label.text = text;
        return label;
    }
    engine::Button& MakeButton(engine::GameObject& o) { return o.AddComponent<engine::Button>(); }
};

// A rect moved by an offset (cells of a grid, buttons of a row).
RectLayout Moved(RectLayout r, engine::Vector2 by) {
    // `r` is a copy, so the rect in ShopData stays as it was and every cell is offset from the
    // same starting place.
    r.pos = r.pos + by;
    return r;
}

void BuildStageStrip(Builder& b, engine::GameObject& panel) {
    engine::GameObject& strip = b.Node("stageStrip", panel);
    Builder::Picture(strip, sprites::kPanel, b.shop.Color("stageStripBg"));
    auto& stages = strip.AddComponent<ULevelStages>();
    engine::GameObject& first = b.Node("stageIconFirst", strip);
    stages.firstIconImg = &Builder::Picture(first, sprites::kCircle, {1, 1, 1, 1});
    engine::GameObject& second = b.Node("stageIconSecond", strip);
    stages.secondIconImg = &Builder::Picture(second, sprites::kCircle, {1, 1, 1, 1});
    // As many markers as the longest section has levels; the strip hides those past the current one's.
    int count = 1;
    // The count starts at 1, so the division below has a valid divisor even without a config or a
    // level container, or when every section is null.
    if (const GameConfig* config = GameManager::GameConfig())
        if (config->levelContainerAsset)
            for (const auto& section : config->levelContainerAsset->levelSectionsContainers)
                if (section) count = std::max(count, section->LevelsCount());
    engine::GameObject& markers = b.Node("stageMarkers", strip);
    const RectLayout& area = b.shop.Rect("stageMarkers");
    // The area is cut into equal cells, one per marker. With an area 500 wide and 5 levels, step
    // is 100 and a marker is 70 wide, leaving a gap of 30; a strip lower than 70 shrinks the
    // marker to its height, so it stays as wide as it is high.
    const float step = area.size.x / static_cast<float>(count);
    const float size = std::min(step * 0.7f, area.size.y);
    for (int i = 0; i < count; ++i) {
        engine::GameObject& m =
            b.world.CreateObject("StageMarker" + std::to_string(i), &markers.GetTransform());
        // Anchored to the left edge at half height, with x counted in steps from there. With a
        // step of 100 the markers stand at 50, 150, 250 and so on, half a step in from either end.
        engine::AddRect(m, {0, 0.5f}, {0, 0.5f}, {step * (static_cast<float>(i) + 0.5f), 0}, {size, size});
        stages.levelStageImgs.emplace_back(
            &Builder::Picture(m, sprites::kCircle, b.shop.Color("stageMarker")));
    }
    // The callback stays with the strip after the Builder is gone, so it captures the ShopData's
    // own address. The ShopData must therefore outlive the strip.
    const ShopData* shop = &b.shop;
    stages.iconSprite = [shop](const std::string& name) { return shop->SectionIconSprite(name); };
}

void BuildHint(Builder& b, engine::GameObject& panel) {
    engine::GameObject& hint = b.Node("hint", panel);
    hint.AddComponent<UInfinityTutorial>();
    Builder::Picture(b.Node("hintTrack", hint), sprites::kShopSwipe, b.shop.Color("hintTrack"));
    engine::GameObject& hand = b.Node("hintHand", hint);
    Builder::Picture(hand, sprites::kShopHand, {1, 1, 1, 1});
    auto& motion = hand.AddComponent<HintHandMotion>();
    // The hand's path is taken from the track's rect, so moving or resizing the track in the data
    // moves the hand with it. A track of 600 by 200 gives a half size of 300 by 100 around the
    // track's position.
    const RectLayout& track = b.shop.Rect("hintTrack");
    motion.center = track.pos;
    motion.halfSize = track.size * 0.5f;
    b.Text("hintText", hint, "hint").Show([] { return engine::Tr("shop.hint"); });
}

void BuildStartReward(Builder& b, engine::GameObject& panel) {
    engine::GameObject& button = b.Node("startReward", panel);
    button.SetName("StartReward");
    Builder::Picture(button, sprites::kPanel, b.shop.Color("startReward"), true);
    auto& reward = button.AddComponent<Velmora::Rewards::UStartRWGetBigger>();
    // The same rewardPower goes to the component here and into the button's text below, so the
    // number on offer and the number the component holds cannot drift apart.
    reward.rewardPower = b.shop.rewardPower;
    b.MakeButton(button).onClick.AddListener(reward, [&reward] { reward.OnButtonClick(); });
    Builder::Picture(b.Node("startRewardIcon", button), sprites::kShopPower, {1, 1, 1, 1}, true);
    // The power is copied into the callback, which runs after this function has returned, when `b`
    // may no longer exist.
    b.Text("startRewardText", button, "startReward").Show([power = b.shop.rewardPower] {
        return engine::Tr("shop.start_reward", {{"power", engine::FormatInteger(power)}});
    });
    Builder::Picture(b.Node("startRewardPlay", button), sprites::kShopPlay, {1, 1, 1, 1}, true);
}

// Builds one upgrade button and fills its component from `data`. `rectName` finds the layout,
// while `objectName` becomes the object's name. The child rects (upgradeIcon, upgradeTitle and the
// rest) are shared by all the upgrade buttons, so a change to one of them in the data shows on
// each.
UUpgradeButton& BuildUpgradeButton(Builder& b, engine::GameObject& panel, const char* rectName,
                                   const char* objectName, const ShopUpgradeData& data, int icon,
                                   UStartUpgrades& startUpgrades) {
    engine::GameObject& o = b.Node(rectName, panel);
    o.SetName(objectName);
    engine::Image& face = Builder::Picture(o, sprites::kPanel, {1, 1, 1, 1}, true);
    auto& button = o.AddComponent<UUpgradeButton>();
    b.MakeButton(o).onClick.AddListener(button, [&button] { button.TryBuyUpgrade(); });
    Builder::Picture(b.Node("upgradeIconBg", o), sprites::kCircle, b.shop.Color("upgradeIconBg"), true);
    Builder::Picture(b.Node("upgradeIcon", o), icon, {1, 1, 1, 1}, true);
    // The text key is kept, not the translated words, so the translation is looked up when the
    // label runs the callback.
    b.Text("upgradeTitle", o, "upgradeTitle").Show([key = data.title] { return engine::Tr(key); });
    engine::Label& level = b.Text("upgradeLevel", o, "upgradeLevel");
    engine::GameObject& cost = b.Node("upgradeCost", o);
    button.costImg = &Builder::Picture(cost, sprites::kPanel, b.shop.Color("upgradeCost"), true);
    button.costColor = b.shop.Color("upgradeCost");
    button.adOfferColor = b.shop.Color("upgradeAdOffer");
    button.adOfferIcon = "<sprite=" + std::to_string(sprites::kShopPlay) + "> ";
    button.adOfferKey = b.shop.upgradeAdOffer;
    // Anchors from 0,0 to 1,1 stretch the price over its plate, so it needs no rect of its own in
    // the data and follows the plate's size.
    engine::GameObject& priceObj = b.world.CreateObject("Price", &cost.GetTransform());
    engine::AddRect(priceObj, {0, 0}, {1, 1});
    engine::Label& price = AddLabel(priceObj, b.shop.Text("upgradePrice"));

    // This is the variable that AttachPlayerUpgrades gives to the matching effect. It is the only
    // link between buying an upgrade here and its effect on the player, so both must keep reading
    // it from the same ShopUpgradeData.
    button.currentUpgradeLevelVariable = data.level;
    button.startPrice = data.startPrice;
    button.pricePerLevel = data.pricePerLevel;
    button.maxLevel = data.maxLevel;
    button.upgradeName = data.upgradeName;
    button.priceText = &price;
    button.levelText = &level;
    button.thisImg = &face;
    button.costTextObj = &cost;
    // Same sprite as the face is created with above; change the two together, or the button's look
    // will differ between its first state and its default one.
    button.defaultMainImgSprite = sprites::kPanel;
    button.rwMainImgSprite = sprites::kShopAdFace;
    button.startUpgrades = &startUpgrades;
    return button;
}

// Lays out one shop tab, with a button of type ButtonT for each item. `setup` does what differs
// between tabs: it receives the button, the empty picture object and the item's value, and must
// set the value on the button, name the object and fill the picture. It runs before priceText,
// mainImg and lockedVisualObj are assigned, so it must not use them.
template <class ButtonT, class Setup>
void BuildItemGrid(Builder& b, engine::GameObject& tab, UBaseShopVisualTab& tabBehaviour,
                   const std::vector<ShopItemPrice>& items, Setup setup) {
    engine::GameObject& grid = b.Node("itemGrid", tab);
    // The rows stand in the middle of the grid's height, so a tab of one row does not leave the
    // panel's lower half empty; the tabs above stay where they are.
    const RectLayout& item = b.shop.Rect("itemButton");
    const int columns = b.shop.itemColumns;
    // Division rounded up: with 3 columns, 6 items give 8 / 3 = 2 rows and 7 items give 9 / 3 = 3.
    // No items give 0 rows. `columns` must be above zero.
    const size_t rows = (items.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    // Steps lie between rows, so the last row adds only an item's height: 2 rows with a step of
    // 260 and items 240 high use 500. The test for 0 rows matters because `rows` is unsigned and 0
    // - 1 would wrap to a huge number.
    const float used = b.shop.itemStep.y * static_cast<float>(rows > 0 ? rows - 1 : 0) + item.size.y;
    // Half of the spare height goes above the rows: a grid 800 high with 500 used drops them by
    // 150. When the rows are higher than the grid the drop stays 0, so they overflow downwards and
    // not up into the tabs.
    const float drop = std::max(0.0f, (b.shop.Rect("itemGrid").size.y - used) * 0.5f);
    for (size_t k = 0; k < items.size(); ++k) {
        const int col = static_cast<int>(k) % columns, row = static_cast<int>(k) / columns;
        // Up is positive, so rows go down by negative y. With 3 columns, item 4 falls in column 1,
        // row 1; with steps of 200 and 260 and a drop of 150 its offset is 200, -410.
        const engine::Vector2 at{b.shop.itemStep.x * static_cast<float>(col),
                                 -b.shop.itemStep.y * static_cast<float>(row) - drop};
        // Created without a name because only `setup` knows what the item is; it sets the name
        // from the skin or the colour.
        engine::GameObject& o = b.world.CreateObject("", &grid.GetTransform());
        AddRect(o, Moved(item, at));
        Builder::Picture(o, sprites::kPanel, b.shop.Color("itemBg"), true);
        auto& button = o.AddComponent<ButtonT>();
        button.price = items[k].price;
        b.MakeButton(o).onClick.AddListener(button, [&button] { button.OnButtonClick(); });
        engine::GameObject& frame = b.Node("itemFrame", o);
        engine::Image& frameImg = Builder::Picture(frame, sprites::kShopFrame, b.shop.Color("frame"), true);
        engine::GameObject& picture = b.Node("itemPicture", o);
        setup(button, picture, items[k].value);
        // Made after the picture, so that the lock is drawn over it.
        engine::GameObject& lock = b.Node("itemLock", o);
        Builder::Picture(lock, sprites::kShopLock, {1, 1, 1, 1}, true);
        engine::Label& price = b.Text("itemPrice", o, "itemPrice");
        button.priceText = &price;
        button.mainImg = &frameImg;
        button.lockedVisualObj = &lock;
        tabBehaviour.shopButtons.emplace_back(&button);
    }
}

// Builds a tab's selector, which starts in the inactive colour. It gets both pairs of colours, so
// that it can switch its background and text together. It does not know its tab: BuildVisualShop
// hands the selectors and the tabs to UVisualShop.
UVisualShopTabButton& BuildTabSelector(Builder& b, engine::GameObject& panel, const char* rectName,
                                       const char* objectName, const char* key) {
    engine::GameObject& o = b.Node(rectName, panel);
    o.SetName(objectName);
    engine::Image& bg = Builder::Picture(o, sprites::kPanel, b.shop.Color("tabInactiveBg"), true);
    auto& selector = o.AddComponent<UVisualShopTabButton>();
    b.MakeButton(o).onClick.AddListener(selector, [&selector] { selector.OnButtonClick(); });
    engine::GameObject& textObj = b.world.CreateObject("Text", &o.GetTransform());
    engine::AddRect(textObj, {0, 0}, {1, 1});
    engine::Label& label = AddLabel(textObj, b.shop.Text("tab"));
    label.Show([key = std::string(key)] { return engine::Tr(key); });
    selector.bgImg = &bg;
    selector.buttonText = &label;
    selector.activatedBGColor = b.shop.Color("tabActiveBg");
    selector.deactivatedBGColor = b.shop.Color("tabInactiveBg");
    selector.activatedTextColor = b.shop.Color("tabActiveText");
    selector.deactivatedTextColor = b.shop.Color("tabInactiveText");
    return selector;
}

// The upgrades panel: the three upgrade buttons in a row.
engine::GameObject& BuildUpgradesPanel(Builder& b, engine::GameObject& root) {
    engine::GameObject& upgrades = b.Node("upgradesPanel", root);
    upgrades.SetName("UpgradesPanel");
    // Added before the buttons because each of them keeps a pointer to it. The list inside the
    // braces is evaluated from left to right, so the buttons are created in the order written, and
    // the component gets its list once all of them exist.
    auto& startUpgrades = upgrades.AddComponent<UStartUpgrades>();
    startUpgrades.upgradeButtons = {
        &BuildUpgradeButton(b, upgrades, "upgradeSpeed", "UpgradeSpeed", b.shop.speed, sprites::kShopSpeed,
                            startUpgrades),
        &BuildUpgradeButton(b, upgrades, "upgradeRadius", "UpgradeRadius", b.shop.radius,
                            sprites::kShopRadius, startUpgrades),
        &BuildUpgradeButton(b, upgrades, "upgradeStart", "UpgradeStart", b.shop.start,
                            sprites::kShopStartPower, startUpgrades)};
    return upgrades;
}

USkinShopTab& BuildSkinTab(Builder& b, engine::GameObject& visual) {
    engine::GameObject& skinTabObj = b.world.CreateObject("SkinTab", &visual.GetTransform());
    engine::AddRect(skinTabObj, {0, 0}, {1, 1});
    auto& skinTab = skinTabObj.AddComponent<USkinShopTab>();
    // Filled while the grid is built and used later by buildNames. Each item is held by a Ref, so
    // an item that has gone by then can be recognised and skipped.
    std::vector<std::pair<engine::Ref<engine::GameObject>, std::string>> names;  // item, text key
    BuildItemGrid<UBuySkinButton>(
        b, skinTabObj, skinTab, b.shop.skins,
        [&b, &names](UBuySkinButton& button, engine::GameObject& picture, int value) {
            button.skinName = static_cast<SkinName>(value);
            button.GetGameObject().SetName(std::string("Skin") + ToString(button.skinName));
            // Only the picture is clamped: with 10 skin pictures a value of 12 shows the last one,
            // number 9, and a negative value the first. The button still keeps the value it was
            // given as its skinName.
            const int sprite = sprites::kShopSkinFirst + std::clamp(value, 0, sprites::kShopSkinCount - 1);
            Builder::Picture(picture, sprite, {1, 1, 1, 1}, true);
            // A skin with no data simply gets no name label; its item still works.
            if (b.skins && b.skins->Has(button.skinName))
                names.emplace_back(&button.GetGameObject(),
                                   b.skins->GetTargetContainer(button.skinName)->displayName);
        });
    // `names`, the rect and the style are copied here, so the callback does not depend on the
    // Builder. The copy has to come after BuildItemGrid, which fills `names`; taken earlier, it
    // would be empty.
    skinTab.buildNames = [names, rect = b.shop.Rect("itemName"),
                          style = b.shop.Text("itemName")](engine::World& world) {
        for (const auto& [item, key] : names) {
            engine::GameObject* o = item.Get();
            if (!o) continue;
            // Each run creates new labels and does not look for earlier ones, so a second run
            // would lay another set over the first.
            engine::GameObject& name = world.CreateObject("itemName", &o->GetTransform());
            AddRect(name, rect);
            AddLabel(name, style).Show([key = key] { return engine::Tr(key); });
        }
    };
    return skinTab;
}

// Each colour's swatch wears the crowd colour of its scheme.
UColorShopTab& BuildColorTab(Builder& b, engine::GameObject& visual) {
    engine::GameObject& colorTabObj = b.world.CreateObject("ColorTab", &visual.GetTransform());
    engine::AddRect(colorTabObj, {0, 0}, {1, 1});
    auto& colorTab = colorTabObj.AddComponent<UColorShopTab>();
    // Without a config or a scheme container the items are still built; their swatches then get
    // the default engine::Color, as does a colour whose scheme is not found.
    const GameConfig* config = GameManager::GameConfig();
    const CharacterColorSchemeContainer* schemes =
        config ? config->additionalAssetsContainer.characterColorSchemeContainer.get() : nullptr;
    BuildItemGrid<UBuyColorButton>(
        b, colorTabObj, colorTab, b.shop.colors,
        [schemes](UBuyColorButton& button, engine::GameObject& picture, int value) {
            button.colorName = static_cast<ColorSchemeName>(value);
            button.GetGameObject().SetName(std::string("Color") + ToString(button.colorName));
            const CharacterColorScheme* scheme =
                schemes ? schemes->GetColorScheme(button.colorName) : nullptr;
            engine::Color c = scheme ? engine::DisplayColor(scheme->characterMaterial) : engine::Color{};
            button.insideImg = &Builder::Picture(picture, sprites::kShopSwatch, c, true);
        });
    return colorTab;
}

// The visual shop panel: the two tab selectors, the way back to the upgrades, the skin and colour tabs.
UVisualShop& BuildVisualShop(Builder& b, engine::GameObject& root, UShop& shop) {
    engine::GameObject& visual = b.Node("visualPanel", root);
    visual.SetName("VisualShop");
    // The background does not take presses, so one that lands between the items falls through to
    // the tap-to-start object and starts the match.
    Builder::Picture(visual, sprites::kPanel, b.shop.Color("panel"));
    UVisualShopTabButton& skinsSelector =
        BuildTabSelector(b, visual, "tabSkins", "TabSkins", "shop.tab_skins");
    UVisualShopTabButton& colorsSelector =
        BuildTabSelector(b, visual, "tabColors", "TabColors", "shop.tab_colors");
    engine::GameObject& back = b.Node("backButton", visual);
    back.SetName("BackToUpgrades");
    Builder::Picture(back, sprites::kPanel, b.shop.Color("back"), true);
    b.MakeButton(back).onClick.AddListener(shop, [&shop] { shop.OpenUpgradesShop(); });
    Builder::Picture(b.Node("backIcon", back), sprites::kShopBack, {1, 1, 1, 1}, true);

    USkinShopTab& skinTab = BuildSkinTab(b, visual);
    UColorShopTab& colorTab = BuildColorTab(b, visual);
    // Added once both selectors and both tabs exist, since it needs pointers to all four of them.
    auto& visualShop = visual.AddComponent<UVisualShop>();
    visualShop.colorTab = &colorTab;
    visualShop.skinTab = &skinTab;
    visualShop.colorButton = &colorsSelector;
    visualShop.skinButton = &skinsSelector;
    return visualShop;
}

// The open button sits on the upgrades panel's side of the screen, with a badge while something can
// be bought.
void BuildOpenShopButton(Builder& b, engine::GameObject& upgrades, UShop& shop, UVisualShop& visualShop) {
    // As a child of the upgrades panel this button goes away whenever that panel is switched off,
    // so it needs no handling of its own.
    engine::GameObject& open = b.Node("openShopButton", upgrades);
    open.SetName("OpenVisualShop");
    Builder::Picture(open, sprites::kPanel, b.shop.Color("openShop"), true);
    auto& opener = open.AddComponent<UOpenVisualShopButton>();
    b.MakeButton(open).onClick.AddListener(opener, [&opener] { opener.OnButtonClick(); });
    Builder::Picture(b.Node("openShopIcon", open), sprites::kShopShirt, {1, 1, 1, 1}, true);
    b.Text("openShopText", open, "openShop").Show([] { return engine::Tr("shop.open_skins"); });
    engine::GameObject& badge = b.Node("openShopBadge", open);
    Builder::Picture(badge, sprites::kCircle, b.shop.Color("badge"), true);
    engine::GameObject& badgeText = b.world.CreateObject("Text", &badge.GetTransform());
    engine::AddRect(badgeText, {0, 0}, {1, 1});
    engine::Label& mark = AddLabel(badgeText, b.shop.Text("openShop"));
    mark.text = "!";
    mark.color = {1, 1, 1, 1};
    opener.shop = &shop;
    opener.visualShop = &visualShop;
    opener.buttonObj = &open;
    opener.activateOnCanBuyObjs = {&badge};
}

// The order is forced by the pointers: the open button is a child of the upgrades panel but also
// needs the visual shop, so it is built after both. UShop gets the two panels last.
void BuildShop(Builder& b, engine::GameObject& panel) {
    engine::GameObject& root = b.world.CreateObject("Shop", &panel.GetTransform());
    engine::AddRect(root, {0, 0}, {1, 1});
    auto& shop = root.AddComponent<UShop>();
    engine::GameObject& upgrades = BuildUpgradesPanel(b, root);
    UVisualShop& visualShop = BuildVisualShop(b, root, shop);
    BuildOpenShopButton(b, upgrades, shop, visualShop);
    shop.upgradesObj = &upgrades;
    shop.skinShopObj = &visualShop.GetGameObject();
}

}  // namespace

void BuildBeforeGameplayScreen(engine::World& world, engine::GameObject& panel, const ShopData& shop,
                               const CharactersInsideContainersData* skins) {
    Builder b{world, shop, skins};
    panel.AddComponent<UBeforeGameplay>();
    // Underneath everything: a press that no shop button takes starts the match.
    engine::GameObject& tap = world.CreateObject("TapToStart", &panel.GetTransform());
    engine::AddRect(tap, {0, 0}, {1, 1});
    // Fully transparent, but the image is still needed: it gives the button an area to be pressed.
    tap.AddComponent<engine::Image>().color = {1, 1, 1, 0};
    tap.AddComponent<engine::Button>();
    tap.AddComponent<UTapToStart>();

    // The level sits on a dark pill like the strip below it: the arena's walls pass behind it.
    engine::GameObject& level = b.Text("levelNumber", panel, "levelNumber").GetGameObject();
    Builder::Picture(level, sprites::kPanel, b.shop.Color("stageStripBg"));
    level.AddComponent<ULevelNumber>();
    BuildStageStrip(b, panel);
    engine::GameObject& money = b.Node("money", panel);
    Builder::Picture(money, sprites::kPanel, shop.Color("moneyBg"));
    engine::GameObject& moneyText = world.CreateObject("MoneyText", &money.GetTransform());
    // Stretched over the pill but 40 narrower, so on a pill 300 wide the amount has 260 and keeps
    // clear of the ends.
    engine::AddRect(moneyText, {0, 0}, {1, 1}, {0, 0}, {-40, 0});
    auto& counter = moneyText.AddComponent<UCurrencyMoney>();
    counter.text = &AddLabel(moneyText, shop.Text("money"));
    counter.prefix = "<sprite=0> ";
    BuildHint(b, panel);
    BuildStartReward(b, panel);
    BuildShop(b, panel);
}

// Does nothing on an object without a Player. The object must be complete when this is called,
// because the group circle and the characters' controller are looked up once, here.
void AttachPlayerUpgrades(engine::GameObject& player, const ShopData& shop) {
    Player* p = player.GetComponent<Player>();
    if (!p) return;
    auto& speed = player.AddComponent<UpgradeSpeed>();
    speed.levelVariable = shop.speed.level;
    speed.speedMultPerLevel = shop.speed.perLevel;
    speed.player = p;
    auto& radius = player.AddComponent<UpgradeGroupCircle>();
    radius.levelVariable = shop.radius.level;
    radius.multPerLevel = shop.radius.perLevel;
    radius.groupCircle = player.GetComponentInChildren<GroupCircle>();
    auto& start = player.AddComponent<UpgradeStartBoost>();
    start.levelVariable = shop.start.level;
    // The cast drops any fraction, so a perLevel of 2.9 counts as 2 here, while speed and radius
    // use theirs as given.
    start.powerPerLevel = static_cast<int>(shop.start.perLevel);
    start.charactersInsideController = p->CharactersInsideController();
}
