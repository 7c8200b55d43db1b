/*
 * Reads and checks the settings of the results screens, then builds their object trees from them.
 * ReadResultsScreenSettings demands a layout entry for every name in kElements, so ResultsBuilder
 * can look elements up by name while it creates objects, attaches the screen components and wires
 * their references and buttons. BuildResultsScreen makes the results with the rate-us prompt, and
 * BuildOldResultsScreen makes the older win and lose pair. The settings are shared and constant,
 * because the row templates go on using them after the builder is gone.
 */
#include "content/results_screen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <type_traits>

#include "engine/text_table.h"
#include "engine/ui.h"
#include "engine/url_opener.h"
#include "engine/world.h"
#include "ui/motion/motion_effects.h"
#include "ui/motion/u_button_animation.h"
#include "ui/results/results_sprites.h"
#include "ui/results/u_rate_us.h"
#include "ui/results/u_result.h"
#include "ui/results/u_result_leaderboard.h"
#include "ui/results/u_result_leaderboard_section.h"
#include "ui/results/u_result_old.h"
#include "ui/results/u_result_rating.h"
#include "ui/results/u_result_sticker.h"
#include "ui/results/u_win_rw_bar.h"
#include "ui/results/u_win_rw_bar_dial.h"
#include "ui/results/u_your_performance.h"
#include "ui/sprites.h"

namespace {

// Every element the builder places; the layout must name exactly these.
const char* const kElements[] = {
    "ResultRoot", "ResultTutorialRoot", "Sticker",
    // rating tab
    "RatingTitle", "PlaceCard", "PlaceIcon", "PlaceCaption", "PlaceText", "AddedRatingCaption",
    "AddedRatingText", "AddedRatingIcon", "LeaderboardPanel", "Leaderboard", "RatingNext", "RatingNextText",
    // leaderboard rows
    "Row", "RowRank", "RowFlag", "RowName", "RowRating", "RowRatingIcon", "PlayerRow", "PlayerRowRank",
    "PlayerRowName", "PlayerRowRating", "PlayerRowIcon",
    // performance tab
    "PerformanceTitle", "StatsCard", "PerfPlaceCaption", "PerfPlaceText", "KillsCaption", "KillsText",
    "PerfBar", "PerfBarCaption", "PerfBarLow", "PerfBarMid", "PerfBarHigh", "PerfPointer", "PercentText",
    "RewardDial", "DialDot", "DialHub", "NeedleDot", "DialLabel", "RewardBarButton", "RewardBarCaption",
    "ClaimAmountText", "EarnedCaption", "PerformanceNext", "AddedMoneyText",
    // rate-us prompt
    "RateUsRoot", "RateUsPanel", "RateUsTitle", "RateUsText", "RateStars", "NoThanks", "NoThanksText",
    // the older pair
    "OldRoot", "OldTitle", "OldNext", "OldNextText"};

// The buttons a player must be able to press to go on: a point-anchored one needs a size to tap.
const char* const kButtons[] = {"RatingNext", "PerformanceNext", "RewardBarButton", "NoThanks", "OldNext"};

// Anchors that differ on an axis stretch the rect with its parent, so the size test applies only
// when both axes are point-anchored. There a size of 0.5 by 40 fails and 1 by 1 passes; the
// negated test also fails on NaN.
void CheckTappable(const engine::JsonReader& element, const RectLayout& rect) {
    const bool sized = rect.anchorMin.x != rect.anchorMax.x || rect.anchorMin.y != rect.anchorMax.y;
    if (!sized && !(rect.size.x >= 1 && rect.size.y >= 1))
        element.Field("rect").FailField("size", "a button needs at least 1 unit each way to be pressed");
}

// Matches the exact lower-case name. Nothing is returned after the last line, so the function
// relies on Fail not coming back. A name added here belongs in that message too.
int SpriteByName(const engine::JsonReader& field) {
    const std::string name = field.AsString();
    if (name == "panel") return sprites::kPanel;
    if (name == "circle") return sprites::kCircle;
    if (name == "ring") return sprites::kRing;
    if (name == "coin") return sprites::kCoin;
    if (name == "star") return sprites::results::kStar;
    if (name == "trophy") return sprites::results::kTrophy;
    if (name == "none") return sprites::kPlain;
    field.Fail("unknown sprite '" + name + "' (panel, circle, ring, coin, star, trophy, none)");
}

// Only `rect` is required. Node later adds an Image only if `image` was given and a Label only if
// `text` was, so leaving one out of the data leaves the component off the object. An image without
// a sprite gets the plain one, and without a colour it is white.
ResultsElement ReadElement(const engine::JsonReader& r) {
    if (!r.IsObject()) r.Fail("expected an object");
    ResultsElement e;
    e.rect = ReadRectLayout(r.Field("rect"));
    if (auto text = r.OptionalField("text")) e.text = ReadTextStyle(*text);
    e.label = r.StringOr("label", "");
    if (auto image = r.OptionalField("image")) {
        if (!image->IsObject()) image->Fail("expected an object");
        e.hasImage = true;
        e.sprite = image->Has("sprite") ? SpriteByName(image->Field("sprite")) : sprites::kPlain;
        e.color = image->ColorOr("color", {1, 1, 1, 1});
        image->Finish();
    }
    r.Finish();
    return e;
}

// Turns names into sprite numbers through `byName`, which reports an unknown name with a negative
// number. Order and duplicates are kept, so a name listed twice stands twice in the result. An
// empty list is refused, which means the rows and stickers that receive these lists have at least
// one entry to pick from.
std::vector<int> ReadSpriteList(const engine::JsonReader& root, const char* key,
                                int (*byName)(std::string_view)) {
    const engine::JsonReader list = root.Field(key);
    if (!list.IsArray()) list.Fail("expected a list of names");
    std::vector<int> out;
    for (const engine::JsonReader& item : list.AsArray()) {
        const int sprite = byName(item.AsString());
        if (sprite < 0) item.Fail("unknown name '" + item.AsString() + "'");
        out.push_back(sprite);
    }
    if (out.empty()) list.Fail("at least one name is needed");
    return out;
}

}  // namespace

// Reads section by section and stops at the first bad field, so the caller gets either complete
// settings or a failure. Besides the single fields it checks rules that span several of them: the
// order of the leaderboard anchors, the row spacing, the dial's thresholds and the set of layout
// names.
ResultsScreenSettings ReadResultsScreenSettings(const engine::JsonReader& root) {
    if (!root.IsObject()) root.Fail("expected an object");
    ResultsScreenSettings s;
    const engine::JsonReader idField = root.Field("storeApplicationId");
    s.storeApplicationId = idField.AsString();
    if (!engine::IsStoreLinkId(s.storeApplicationId))
        idField.Fail("expected letters, digits, '.' and '_' only");

    const engine::JsonReader board = root.Object("leaderboard");
    const engine::JsonReader anchors = board.Field("anchors");
    if (!anchors.IsArray()) anchors.Fail("expected a list of {rank, rating}");
    for (const engine::JsonReader& a : anchors.AsArray()) {
        if (!a.IsObject()) a.Fail("expected {rank, rating}");
        s.leaderboard.leaderboardPositions.emplace_back(a.Int("rank", 1), a.Int("rating", 0));
        a.Finish();
    }
    // Has to come before entries 0 and 1 are taken by reference below.
    if (s.leaderboard.leaderboardPositions.size() < 2) anchors.Fail("at least two anchor points are needed");
    const LeaderboardPosition& a = s.leaderboard.leaderboardPositions[0];
    const LeaderboardPosition& b = s.leaderboard.leaderboardPositions[1];
    // The test below compares ranks strictly, so equal ranks would slip past it. Rank 1 with
    // rating 5000 and rank 100 with rating 1000 passes; swap the two ratings and it fails. Equal
    // ratings on different ranks are accepted.
    if (a.rank == b.rank) anchors.Fail("the first two anchor points need different ranks");
    // The climb relies on a higher rating never giving a larger rank number.
    if ((a.rank < b.rank && a.rating < b.rating) || (a.rank > b.rank && a.rating > b.rating))
        anchors.Fail("the better rank (the smaller number) needs the higher rating");
    s.startYPos = board.Float("startYPos", -10000, 10000);
    s.sectionYOffset = board.Float("sectionYOffset", 1, 1000);
    // Zero, also the value when the field is absent, skips the check that follows. A positive
    // value may not be below the normal spacing: with sectionYOffset 80, a maximum of 60 fails,
    // while 0 or 120 passes.
    s.maxSectionYOffset = board.FloatOr("maxSectionYOffset", 0, 0, 1000);
    if (s.maxSectionYOffset > 0 && s.maxSectionYOffset < s.sectionYOffset)
        board.FailField("maxSectionYOffset", "expected at least sectionYOffset");
    board.Finish();

    const engine::JsonReader bar = root.Object("rewardBar");
    s.x4ZMax = bar.Float("x4ZMax", -78, 78);
    s.x3ZMax = bar.Float("x3ZMax", -78, 78);
    s.x2ZMax = bar.Float("x2ZMax", -78, 78);
    // Dial uses these thresholds as consecutive edges of its zones, so they have to rise strictly
    // or a zone between them would have no width. For example -40, 0, 40 passes and -40, -40, 40
    // fails.
    if (!(s.x4ZMax < s.x3ZMax && s.x3ZMax < s.x2ZMax))
        bar.FailField("x2ZMax", "zone thresholds must rise from x4ZMax to x3ZMax to x2ZMax");
    s.pointerYPos = bar.Vec2("pointerYPos");
    bar.Finish();

    s.flagSprites = ReadSpriteList(root, "flags", &sprites::results::FlagSprite);
    s.stickerSprites = ReadSpriteList(root, "stickers", &sprites::results::StickerSprite);
    s.highlightStarColor = root.Color("highlightStarColor");
    const engine::JsonReader lost = root.Object("lost");
    s.lost.ratingTitle = lost.String("ratingTitle");
    s.lost.performanceTitle = lost.String("performanceTitle");
    s.lost.titleColor = lost.Color("titleColor");
    s.lost.backdrop = lost.Color("backdrop");
    lost.Finish();

    const engine::JsonReader layout = root.Object("layout");
    // The layout is checked in both directions. A name outside this set is refused here, so a
    // misspelt element is reported and not ignored; the loop over kElements afterwards catches
    // names that were left out, which would otherwise surface as a failed lookup in El while the
    // screen is being built.
    std::set<std::string> known(std::begin(kElements), std::end(kElements));
    for (const std::string& name : layout.Keys()) {
        if (!known.count(name)) layout.FailField(name, "not an element of the results screens");
        s.layout[name] = ReadElement(layout.Field(name));
        // Runs after the element is stored, since it checks the rect that was just read.
        if (std::find(std::begin(kButtons), std::end(kButtons), name) != std::end(kButtons))
            CheckTappable(layout.Field(name), s.layout[name].rect);
    }
    for (const char* name : kElements)
        if (!s.layout.count(name)) layout.FailField(name, "missing");
    root.Finish();
    return s;
}

// The result is const, so the builder and the row templates can hold the same object without
// copying it.
std::shared_ptr<const ResultsScreenSettings> LoadResultsScreenSettings(const engine::Assets& assets) {
    return std::make_shared<const ResultsScreenSettings>(
        ReadResultsScreenSettings(assets.LoadJson(kResultsScreenFile)));
}

namespace {

// Creates the objects of the screens from the layout. The small helpers (Node, Stretch, Text,
// Backdrop, Button) make single objects, and the larger methods combine them into tabs, rows and
// prompts. Children are created in drawing order, later ones over earlier ones, so moving a call
// can change what covers what.
class ResultsBuilder {
public:
    // `settings` must not be null, as it is dereferenced at once. s_ refers into the object held
    // by shared_, so shared_ has to stay declared before s_: members are initialised in the order
    // of their declaration.
    ResultsBuilder(engine::World& world, std::shared_ptr<const ResultsScreenSettings> s)
        : world_(world), shared_(std::move(s)), s_(*shared_) {}

    // Throws for a name that is not in the layout. Reading guarantees the names in kElements, so a
    // new element used by the builder has to be added to that list as well as to the data.
    const ResultsElement& El(const std::string& name) const { return s_.layout.at(name); }

    // An object placed and dressed by its element; `as` names the object when it differs.
    engine::GameObject& Node(engine::GameObject& parent, const std::string& element,
                             const std::string& as = "") {
        const ResultsElement& e = El(element);
        engine::GameObject& o = world_.CreateObject(as.empty() ? element : as, &parent.GetTransform());
        AddRect(o, e.rect);
        if (e.hasImage) {
            auto& image = o.AddComponent<engine::Image>();
            image.sprite = e.sprite;
            image.color = e.color;
            // Pictures let taps through by default, so a decoration lying over a button does not
            // swallow its press. Button and Backdrop switch this back on for their own object
            // after calling Node.
            image.raycastTarget = false;
        }
        if (e.text) {
            engine::Label& label = AddLabel(o, *e.text);
            // The label receives a function with its own copy of the key, so it depends neither on
            // the builder nor on the settings staying alive.
            if (!e.label.empty()) label.Show([key = e.label] { return engine::Tr(key); });
        }
        return o;
    }
    // Covers the whole parent and takes nothing from the layout, which is why its names are not in
    // kElements. Used for grouping objects that need no look of their own.
    engine::GameObject& Stretch(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& o = world_.CreateObject(name, &parent.GetTransform());
        engine::AddRect(o, {0, 0}, {1, 1});
        return o;
    }
    // Always gives a usable label: if the element has no `text` style, Node adds no Label and a
    // bare one is added here. Callers can therefore store the address without a check.
    engine::Label& Text(engine::GameObject& parent, const std::string& element) {
        engine::GameObject& o = Node(parent, element);
        auto* label = o.GetComponent<engine::Label>();
        return label ? *label : o.AddComponent<engine::Label>();
    }
    // A screen that blocks what lies under it.
    engine::GameObject& Backdrop(engine::GameObject& parent, const std::string& element) {
        engine::GameObject& o = Node(parent, element);
        if (auto* image = o.GetComponent<engine::Image>()) image->raycastTarget = true;
        return o;
    }
    // A button whose action runs after its squash; `caption` is the element of its text.
    engine::GameObject& Button(engine::GameObject& parent, const std::string& element,
                               const std::string& caption, const engine::Component& owner,
                               std::function<void()> action, const std::string& as = "") {
        // A press travels in two steps: the engine button's onClick starts the animation through
        // OnButtonClick, and the animation's OnButtonClickEvent runs `action`. Attaching an action
        // straight to onClick would skip the wait for the squash. An empty `caption` adds no text,
        // for callers that create the text themselves.
        engine::GameObject& o = Node(parent, element, as);
        if (auto* image = o.GetComponent<engine::Image>()) image->raycastTarget = true;
        auto& button = o.AddComponent<engine::Button>();
        auto& anim = o.AddComponent<UButtonAnimation>();
        button.onClick.AddListener(anim, [&anim] { anim.OnButtonClick(); });
        anim.OnButtonClickEvent.AddListener(owner, std::move(action));
        if (!caption.empty()) Node(o, caption);
        return o;
    }

    // Row templates are instantiated long after the builder is gone: each keeps the settings.
    engine::TemplateRef RowTemplate() {
        return std::make_shared<engine::Template>(
            "ResultLeaderboardRow", [world = &world_, settings = shared_](engine::GameObject& row) {
                // A fresh builder is made for every row, and its look_ is null, so Row and
                // PlayerRow must not touch look_. The world is held by plain pointer and has to
                // outlive the template.
                ResultsBuilder(*world, settings).Row(row);
            });
    }
    engine::TemplateRef PlayerRowTemplate() {
        return std::make_shared<engine::Template>(
            "ResultLeaderboardPlayerRow", [world = &world_, settings = shared_](engine::GameObject& row) {
                ResultsBuilder(*world, settings).PlayerRow(row);
            });
    }

    // A row's own rect and background; its texts are children.
    engine::RectTransform& RowFrame(engine::GameObject& row, const char* element) {
        // Unlike Node, this dresses an object that already exists, the one handed over by the
        // template. It adds an Image whether or not the element has an `image` entry, and returns
        // the rect because the section component needs it to be moved about the board.
        const ResultsElement& e = El(element);
        auto& rect = AddRect(row, e.rect);
        auto& bg = row.AddComponent<engine::Image>();
        bg.sprite = e.sprite;
        bg.color = e.color;
        bg.raycastTarget = false;
        return rect;
    }
    // Fills a row for another player. The texts and the flag are handed to the section component,
    // which gets the whole flag list; the rating icon is decoration, so no reference to it is
    // kept.
    void Row(engine::GameObject& row) {
        auto& rect = RowFrame(row, "Row");
        auto& section = row.AddComponent<UResultLeaderboardSection>();
        section.rectTransform = &rect;
        section.rankText = &Text(row, "RowRank");
        section.flagImg = Node(row, "RowFlag").GetComponent<engine::Image>();
        section.playerText = &Text(row, "RowName");
        section.ratingText = &Text(row, "RowRating");
        Node(row, "RowRatingIcon");
        section.flagSprites = s_.flagSprites;
    }
    // The player's own row has its own set of elements and a different section component, and
    // carries no flag.
    void PlayerRow(engine::GameObject& row) {
        auto& rect = RowFrame(row, "PlayerRow");
        auto& section = row.AddComponent<UResultLeaderboardPlayerSection>();
        section.rectTransform = &rect;
        section.rankText = &Text(row, "PlayerRowRank");
        section.playerText = &Text(row, "PlayerRowName");
        section.ratingText = &Text(row, "PlayerRowRating");
        Node(row, "PlayerRowIcon");
    }

    // Needs look_ to be set, because the title and the trophy are registered with it. No
    // leaderboard row is made here: the board gets the spacing, the anchor points and two
    // templates to create rows from.
    UResultRating& RatingTab(engine::GameObject& root) {
        engine::GameObject& tab = Stretch(root, "RatingTab");
        auto& rating = tab.AddComponent<UResultRating>();
        look_->ratingTitles.emplace_back(Node(tab, "RatingTitle").GetComponent<engine::Label>());
        engine::GameObject& card = Node(tab, "PlaceCard");
        engine::GameObject& trophy = Node(card, "PlaceIcon");
        trophy.AddComponent<BouncingTween>().isIndependentUpdate = true;
        look_->winOnly.emplace_back(trophy.GetComponent<engine::Image>());
        Node(card, "PlaceCaption");
        rating.playerPlaceText = &Text(card, "PlaceText");
        Node(card, "AddedRatingCaption");
        rating.addedRatingText = &Text(card, "AddedRatingText");
        Node(card, "AddedRatingIcon");
        Node(tab, "LeaderboardPanel");
        engine::GameObject& boardObj = Node(tab, "Leaderboard");
        auto& board = boardObj.AddComponent<UResultLeaderboard>();
        board.resultLeaderboardSettings = s_.leaderboard;
        board.startYPos = s_.startYPos;
        board.sectionYOffset = s_.sectionYOffset;
        board.maxSectionYOffset = s_.maxSectionYOffset;
        board.resultLeaderboardSectionTemplate = RowTemplate();
        board.playerResultLeaderboardSectionTemplate = PlayerRowTemplate();
        rating.resultLeaderboard = &board;
        Button(tab, "RatingNext", "RatingNextText", rating, [&rating] { rating.OnButtonNextClick(); });
        return rating;
    }

    // Builds the reward dial: the arc of dots, the zone labels, the needle, and the button that
    // stops it. The thresholds are copied to `bar` first, because the dots ask bar.MultiplierAt
    // for their zone. The button is a child of the tab, not of the dial, so its rect is laid out
    // against the tab.
    void Dial(engine::GameObject& tab, UYourPerformance& performance) {
        engine::GameObject& dialObj = Node(tab, "RewardDial");
        auto& bar = dialObj.AddComponent<UWinRWBar>();
        bar.x2ZMax = s_.x2ZMax;
        bar.x3ZMax = s_.x3ZMax;
        bar.x4ZMax = s_.x4ZMax;
        bar.yourPerformanceTab = &performance;
        const float radius = El("RewardDial").rect.size.x * 0.5f;

        // The arc of zone dots, each coloured by the zone it sits in.
        constexpr int kDots = 41;
        constexpr engine::Color kZoneColors[] = {
            {0.35f, 0.62f, 0.95f, 1}, {0.3f, 0.8f, 0.35f, 1}, {1, 0.72f, 0.15f, 1}, {0.95f, 0.3f, 0.35f, 1}};
        for (int i = 0; i < kDots; ++i) {
            // Dividing by kDots - 1 puts a dot on both ends of the arc. If the ends were -80 and
            // 80, dot 0 would stand at -80, dot 10 at -40, dot 20 at 0 and dot 40 at 80.
            const float z = bar.minZRotation +
                            (bar.maxZRotation - bar.minZRotation) * static_cast<float>(i) / (kDots - 1);
            engine::GameObject& dot = Node(dialObj, "DialDot");
            auto* rect = dot.GetComponent<engine::RectTransform>();
            rect->anchoredPosition = UWinRWBarDial::PointAt(z, radius);
            // Multipliers 2 to 5 become indices 0 to 3 into kZoneColors. A new multiplier needs a
            // colour there too, or the index leaves the array.
            const int zone = static_cast<int>(bar.MultiplierAt(z)) - 2;
            if (auto* image = dot.GetComponent<engine::Image>()) image->color = kZoneColors[zone];
        }
        // The zones' labels at their middles, outside the arc where the needle never reaches.
        const float edges[] = {bar.minZRotation, s_.x4ZMax, s_.x3ZMax, s_.x2ZMax, bar.maxZRotation};
        // Five edges bound four zones, numbered downwards from 5 to 2. With thresholds -40, 0 and
        // 40, label i = 1 reads 4 and stands at -20, halfway between its edges. The number is
        // captured by value because the label's function outlives the loop.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& label = Node(dialObj, "DialLabel", "DialLabel" + std::to_string(5 - i));
            label.GetComponent<engine::RectTransform>()->anchoredPosition =
                UWinRWBarDial::PointAt((edges[i] + edges[i + 1]) * 0.5f, radius * 1.2f);
            label.GetComponent<engine::Label>()->Show([n = 5 - i] {
                return engine::Tr("results.multiplier", {{"n", std::to_string(n)}});
            });
        }
        engine::GameObject& needle = Stretch(dialObj, "DialNeedle");
        // The bar and the view share this one needle: the bar holds its transform, and the view on
        // it holds the bar, the radius and the dots.
        bar.arrowTransform = &needle.GetTransform();
        auto& view = needle.AddComponent<UWinRWBarDial>();
        view.bar = &bar;
        view.radius = radius;
        constexpr int kNeedleDots = 9;
        for (int i = 0; i < kNeedleDots; ++i)
            view.needleDots.emplace_back(Node(needle, "NeedleDot").GetComponent<engine::RectTransform>());
        // Created after the needle so that it is drawn over the needle's dots.
        Node(dialObj, "DialHub");
        engine::GameObject& button =
            Button(tab, "RewardBarButton", "RewardBarCaption", bar, [&bar] { bar.TryStopArrow(); });
        bar.claimAmountText = &Text(button, "ClaimAmountText");
    }

    // Serves both the normal and the tutorial results. Without the dial there is no UWinRWBar and
    // no claim button, so PerformanceNext is the one button of the tab. look_ must be set before
    // the call, as the title is registered with it.
    UYourPerformance& PerformanceTab(engine::GameObject& root, const std::string& name, bool withDial) {
        engine::GameObject& tab = Stretch(root, name);
        auto& performance = tab.AddComponent<UYourPerformance>();
        look_->performanceTitles.emplace_back(Node(tab, "PerformanceTitle").GetComponent<engine::Label>());
        engine::GameObject& card = Node(tab, "StatsCard");
        Node(card, "PerfPlaceCaption");
        performance.placeText = &Text(card, "PerfPlaceText");
        Node(card, "KillsCaption");
        performance.killedNumberText = &Text(card, "KillsText");
        engine::GameObject& barObj = Node(tab, "PerfBar");
        // Without the dial beside it the bar would hang alone at the left: it takes the middle.
        if (!withDial)
            if (auto* rect = barObj.GetComponent<engine::RectTransform>()) rect->anchoredPosition.x = 0;
        Node(barObj, "PerfBarCaption");
        Node(barObj, "PerfBarLow");
        Node(barObj, "PerfBarMid");
        Node(barObj, "PerfBarHigh");
        engine::GameObject& pointer = Node(barObj, "PerfPointer");
        performance.pointerTransform = pointer.GetComponent<engine::RectTransform>();
        // A child of the pointer, so the percentage travels along the bar with it.
        performance.percentText = &Text(pointer, "PercentText");
        performance.minMaxBarPointerYPos = s_.pointerYPos;
        if (withDial) Dial(tab, performance);
        Node(tab, "EarnedCaption");
        // The caption is left empty because the button's text is the amount of money, which
        // `performance` must be able to reach; it is added as a child on the next statement.
        engine::GameObject& next = Button(tab, "PerformanceNext", "", performance,
                                          [&performance] { performance.OnButtonNextClick(); });
        performance.addedMoneyText = &Text(next, "AddedMoneyText");
        return performance;
    }

    // The order matters in several places. The two roots come first because the components refer
    // to them, and look_ is set before the tabs are built because both tab methods add to it. The
    // stickers come last so that they are drawn over the tabs.
    void Results(engine::GameObject& canvas) {
        engine::GameObject& resultObj = Stretch(canvas, "UResult");
        engine::GameObject& root = Backdrop(resultObj, "ResultRoot");
        engine::GameObject& tutorialRoot = Backdrop(resultObj, "ResultTutorialRoot");
        auto& result = resultObj.AddComponent<UResult>();
        // Listens after UResult, so the tabs are open when the look is applied.
        look_ = &resultObj.AddComponent<UResultLook>();
        look_->lost = s_.lost;
        look_->backdrops = {root.GetComponent<engine::Image>(), tutorialRoot.GetComponent<engine::Image>()};
        result.rootObj = &root;
        result.rootTutorialObj = &tutorialRoot;
        result.resultRating = &RatingTab(root);
        result.yourPerformanceTab = &PerformanceTab(root, "PerformanceTab", true);
        result.tutorialYourPerformanceTab = &PerformanceTab(tutorialRoot, "TutorialPerformanceTab", false);
        // Both roots get a sticker from the same layout element, each with its own component and
        // image.
        for (engine::GameObject* r : {&root, &tutorialRoot}) {
            engine::GameObject& sticker = Node(*r, "Sticker");
            auto& s = sticker.AddComponent<UResultSticker>();
            s.stickerSprites = s_.stickerSprites;
            s.stickerImg = sticker.GetComponent<engine::Image>();
            sticker.AddComponent<BouncingTween>().isIndependentUpdate = true;
            look_->winOnly.emplace_back(s.stickerImg);
        }
    }

    // Builds the prompt with its five stars and the button that declines. The component sits on
    // the outer object and not on the root it is given, so hiding the root does not disable the
    // component.
    void RateUs(engine::GameObject& canvas) {
        engine::GameObject& obj = Stretch(canvas, "RateUs");
        engine::GameObject& root = Backdrop(obj, "RateUsRoot");
        auto& rate = obj.AddComponent<URateUs>();
        rate.rootObj = &root;
        rate.highlightStarColor = s_.highlightStarColor;
        rate.applicationId = s_.storeApplicationId;
        engine::GameObject& panel = Node(root, "RateUsPanel");
        Node(panel, "RateUsTitle");
        Node(panel, "RateUsText");
        engine::GameObject& stars = Node(panel, "RateStars");
        const engine::Vector2 row = El("RateStars").rect.size;
        for (int i = 1; i <= 5; ++i) {
            engine::GameObject& star =
                world_.CreateObject("RateStar" + std::to_string(i), &stars.GetTransform());
            // The stars share the row's width equally and stay square, limited by the smaller of
            // the row's height and a fifth of its width. A row of 500 by 80 gives stars of 80 at x
            // -200, -100, 0, 100 and 200.
            const float size = std::fmin(row.y, row.x / 5);
            engine::AddRect(star, {0.5f, 0.5f}, {0.5f, 0.5f}, {(static_cast<float>(i) - 3) * row.x / 5, 0},
                            {size, size});
            auto& image = star.AddComponent<engine::Image>();
            image.sprite = sprites::results::kStar;
            image.color = {0.78f, 0.8f, 0.86f, 1};
            auto& button = star.AddComponent<engine::Button>();
            auto& anim = star.AddComponent<UButtonAnimation>();
            button.onClick.AddListener(anim, [&anim] { anim.OnButtonClick(); });
            // `i` is captured by value, so each star reports its own number from 1 to 5, not a
            // zero-based index.
            anim.OnButtonClickEvent.AddListener(rate, [&rate, i] { rate.OnRateClick(i); });
            // Added in order from left to right, so star number i is at index i - 1.
            rate.starImages.emplace_back(&image);
        }
        Button(panel, "NoThanks", "NoThanksText", rate, [&rate] { rate.NoThanks(); });
    }

    template <class Panel>
    void OldPanel(engine::GameObject& canvas, const char* name, const char* title, const char* button) {
        // The panel component goes on the outer object, which stays active while its root starts
        // hidden. Both panels use the same Old elements and differ in their title key and in the
        // name given to the button object.
        engine::GameObject& obj = Stretch(canvas, name);
        engine::GameObject& root = Backdrop(obj, "OldRoot");
        root.SetActive(false);
        auto& panel = obj.AddComponent<Panel>();
        Text(root, "OldTitle").Show([key = std::string(title)] { return engine::Tr(key); });
        Button(
            root, "OldNext", "OldNextText", panel,
            [&panel] {
                // Only the matching branch is compiled for each panel type, so UWin needs no lose
                // method and ULose no win method. Any type other than UWin takes the second
                // branch.
                if constexpr (std::is_same_v<Panel, UWin>)
                    panel.OnWinButtonClick();
                else
                    panel.OnLoseButtonClick();
            },
            button);
    }

private:
    engine::World& world_;
    std::shared_ptr<const ResultsScreenSettings> shared_;
    const ResultsScreenSettings& s_;
    // Null until Results sets it; RatingTab and PerformanceTab dereference it without a check.
    UResultLook* look_ = nullptr;  // while the results are built
};

}  // namespace

void BuildResultsScreen(engine::World& world, std::shared_ptr<const ResultsScreenSettings> settings) {
    ResultsBuilder b(world, std::move(settings));
    // The function holds the local builder by reference, so it may only be run during this call.
    engine::InstantiateCanvas(world, "Results", 20, [&b](engine::GameObject& canvas) {
        b.Results(canvas);
        b.RateUs(canvas);  // drawn over the results
    });
}

// An alternative to BuildResultsScreen that puts the win and lose panels on one canvas. Both start
// hidden, so nothing shows until one of them is opened.
void BuildOldResultsScreen(engine::World& world, std::shared_ptr<const ResultsScreenSettings> settings) {
    ResultsBuilder b(world, std::move(settings));
    engine::InstantiateCanvas(world, "OldResults", 20, [&b](engine::GameObject& canvas) {
        b.OldPanel<UWin>(canvas, "UWin", "results.victory", "WinNext");
        b.OldPanel<ULose>(canvas, "ULose", "results.defeat", "LoseNext");
    });
}
