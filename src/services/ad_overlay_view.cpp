/*
 * Builds the advert screens once and then mirrors the network's overlay state onto them. Create
 * puts a full-screen panel and a banner strip under one root, both hidden; LateUpdate polls the
 * network and shows at most one of them. The close button goes the other way and calls the
 * network, and the panel follows at a later LateUpdate. The network is held weakly, and without it
 * both parts stay hidden.
 */
#include "services/ad_overlay_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/text_table.h"
#include "engine/world.h"
#include "services/ad_network.h"

namespace {

engine::Label& AddLabel(engine::GameObject& o, const std::string& text, float size, engine::Color color) {
    auto& l = o.AddComponent<engine::Label>();
    l.text = text;
    l.fontSize = size;
    l.color = color;
    return l;
}

// A label of a text key, made again when the language changes.
engine::Label& AddWords(engine::GameObject& o, const std::string& key, float size, engine::Color color) {
    engine::Label& l = AddLabel(o, "", size, color);
    // The key is captured by value because the label keeps this function after the parameter is
    // gone.
    l.Show([key] { return engine::Tr(key); });
    return l;
}

// Used as a pair, kFull0 and kFull1 stretch a rectangle over its whole parent; kMid for both
// anchors pins it to the parent's centre.
constexpr engine::Vector2 kFull0{0, 0}, kFull1{1, 1}, kMid{0.5f, 0.5f};
constexpr int kPlainSprite = -1, kCoinSprite = 0, kPanelSprite = 1;  // as the renderer draws them

engine::Image& AddImage(engine::GameObject& o, engine::Color color, int sprite) {
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
    return image;
}

// The strip at the bottom: a made-up game's advert (icon, name, tagline, a call to action) with the
// "Ad" badge in its corner, so it reads as an advert slot and never as a part of the game.
engine::GameObject& BuildBanner(engine::World& world, engine::GameObject& root,
                                const AdBannerCreative& creative) {
    engine::GameObject& banner = world.CreateObject("Banner", &root.GetTransform());
    // Anchored to both bottom corners, the strip takes its parent's width; the size adds no width
    // and sets a height of 150.
    engine::AddRect(banner, {0, 0}, {1, 0}, {0, 0}, {0, 150}, {0.5f, 0});
    AddImage(banner, {0.13f, 0.36f, 0.86f, 1}, kPlainSprite);
    engine::GameObject& glow = world.CreateObject("BannerGlow", &banner.GetTransform());
    engine::AddRect(glow, {0, 1}, {1, 1}, {0, 0}, {0, 10}, {0.5f, 1});
    AddImage(glow, {0.45f, 0.7f, 1, 1}, kPlainSprite);

    engine::GameObject& icon = world.CreateObject("BannerIcon", &banner.GetTransform());
    engine::AddRect(icon, {0, 0.5f}, {0, 0.5f}, {110, 0}, {112, 112});
    AddImage(icon, {1, 0.62f, 0.15f, 1}, kPanelSprite);
    engine::GameObject& coin = world.CreateObject("BannerIconArt", &icon.GetTransform());
    // 76 inside the 112 icon leaves a border of 18 on each side.
    engine::AddRect(coin, kMid, kMid, {0, 0}, {76, 76});
    AddImage(coin, {1, 1, 1, 1}, kCoinSprite);

    engine::GameObject& title = world.CreateObject("BannerTitle", &banner.GetTransform());
    // Title and tagline share the left edge at 190 and meet without overlap: the title, 60 high
    // around +24, spans -6 to 54, and the tagline, 44 high around -28, spans -50 to -6.
    engine::AddRect(title, {0, 0.5f}, {0, 0.5f}, {190, 24}, {540, 60}, {0, 0.5f});
    engine::Label& titleLabel = AddWords(title, creative.title, 46, {1, 1, 1, 1});
    titleLabel.align = engine::Label::Align::Left;
    engine::GameObject& tagline = world.CreateObject("BannerTagline", &banner.GetTransform());
    engine::AddRect(tagline, {0, 0.5f}, {0, 0.5f}, {190, -28}, {540, 44}, {0, 0.5f});
    AddWords(tagline, creative.tagline, 32, {0.85f, 0.92f, 1, 1}).align = engine::Label::Align::Left;

    engine::GameObject& action = world.CreateObject("BannerAction", &banner.GetTransform());
    // The pivot is on the right edge, so a wider button grows to the left, towards the title, and
    // keeps its margin of 40.
    engine::AddRect(action, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {230, 92}, {1, 0.5f});
    AddImage(action, {0.18f, 0.75f, 0.33f, 1}, kPanelSprite);
    engine::GameObject& actionText = world.CreateObject("BannerActionText", &action.GetTransform());
    engine::AddRect(actionText, kFull0, kFull1);
    AddWords(actionText, creative.action, 44, {1, 1, 1, 1});

    engine::GameObject& badge = world.CreateObject("BannerBadge", &banner.GetTransform());
    engine::AddRect(badge, {0, 1}, {0, 1}, {12, -12}, {132, 40}, {0, 1});  // room for "Annuncio"
    AddImage(badge, {1, 0.85f, 0.2f, 1}, kPanelSprite);
    engine::GameObject& badgeText = world.CreateObject("BannerBadgeText", &badge.GetTransform());
    engine::AddRect(badgeText, kFull0, kFull1);
    AddWords(badgeText, creative.badge, 28, {0.1f, 0.1f, 0.12f, 1});
    return banner;
}

}  // namespace

AdOverlayView& AdOverlayView::Create(engine::World& world, std::weak_ptr<AdNetwork> network,
                                     const AdBannerCreative& creative) {
    engine::GameObject& root = world.CreateObject("AdOverlay");
    world.DontDestroyOnLoad(root);
    root.AddComponent<engine::Canvas>().SetSortOrder(1000);  // above every game screen
    engine::AddRect(root, kFull0, kFull1);

    engine::GameObject& panel = world.CreateObject("Advert", &root.GetTransform());
    engine::AddRect(panel, kFull0, kFull1);
    panel.AddComponent<engine::Image>().color = {0.08f, 0.09f, 0.13f, 0.96f};  // swallows taps below it

    engine::GameObject& title = world.CreateObject("Title", &panel.GetTransform());
    engine::AddRect(title, kMid, kMid, {0, 120}, {900, 160});
    AddWords(title, "ad.title", 96, {1, 1, 1, 1});

    engine::GameObject& count = world.CreateObject("Countdown", &panel.GetTransform());
    engine::AddRect(count, kMid, kMid, {0, -60}, {900, 120});
    // Starts empty because LateUpdate writes the text when an advert is shown.
    engine::Label& countLabel = AddLabel(count, "", 64, {1, 0.85f, 0.3f, 1});

    engine::GameObject& close = world.CreateObject("Close", &panel.GetTransform());
    engine::AddRect(close, {1, 1}, {1, 1}, {-40, -60}, {140, 140}, {1, 1});
    close.AddComponent<engine::Image>().color = {0.9f, 0.25f, 0.25f, 1};
    auto& closeButton = close.AddComponent<engine::Button>();
    engine::GameObject& cross = world.CreateObject("X", &close.GetTransform());
    engine::AddRect(cross, kFull0, kFull1);
    AddLabel(cross, "X", 80, {1, 1, 1, 1});

    engine::GameObject& banner = BuildBanner(world, root, creative);

    // Added once the widgets exist, since the view keeps plain pointers to them and LateUpdate
    // uses these without a null check. Set all of them here when adding another.
    auto& view = root.AddComponent<AdOverlayView>();
    view.network_ = std::move(network);
    view.panel_ = &panel;
    view.banner_ = &banner;
    view.countdown_ = &countLabel;
    // The network is locked on each click, so a press after it has gone does nothing. The lambda
    // refers to the view, which is also passed as the listener's owner.
    closeButton.onClick.AddListener(view, [&view] {
        if (auto n = view.network_.lock()) n->Close();
    });
    // Hidden from the start, so neither part appears before the first LateUpdate has read the
    // network.
    panel.SetActive(false);
    banner.SetActive(false);
    return view;
}

void AdOverlayView::LateUpdate() {
    auto network = network_.lock();
    // A network that has gone reads as a default overlay, with no advert and no banner, which
    // hides both parts below.
    const AdOverlay overlay = network ? network->Overlay() : AdOverlay{};
    panel_->SetActive(overlay.Showing());
    // The strip gives way to a full-screen advert and returns after it, because bannerVisible
    // itself is not changed by showing one.
    banner_->SetActive(overlay.bannerVisible && !overlay.Showing());
    if (!overlay.Showing()) {
        // Shown seconds are 0 or more, so -1 matches none of them and the next advert builds its
        // text even if it starts on the number the last one ended on.
        shownSeconds_ = -1;
        return;
    }
    // Rebuild the text only when the shown second changes.
    int seconds = static_cast<int>(std::ceil(std::max(0.0f, overlay.secondsLeft)));
    // Rounded up, so 4.2 s left reads as 5 and 0 appears only when no time is left.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    // Key and number are captured by value, so the label can make the text again without asking
    // the view.
    countdown_->Show([key = overlay.kind == AdOverlay::Kind::Rewarded ? "ad.reward_in" : "ad.ends_in",
                      seconds] { return engine::Texts().Plural(key, seconds); });
}
