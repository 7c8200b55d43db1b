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

constexpr engine::Vector2 kFull0{0, 0}, kFull1{1, 1}, kMid{0.5f, 0.5f};

}  // namespace

AdOverlayView& AdOverlayView::Create(engine::World& world, std::weak_ptr<AdNetwork> network) {
    engine::GameObject& root = world.CreateObject("AdOverlay");
    world.DontDestroyOnLoad(root);
    root.AddComponent<engine::Canvas>().SetSortOrder(1000);  // above every game screen
    engine::AddRect(root, kFull0, kFull1);

    engine::GameObject& panel = world.CreateObject("Advert", &root.GetTransform());
    engine::AddRect(panel, kFull0, kFull1);
    panel.AddComponent<engine::Image>().color = {0.08f, 0.09f, 0.13f, 0.96f};  // swallows taps below it

    engine::GameObject& title = world.CreateObject("Title", &panel.GetTransform());
    engine::AddRect(title, kMid, kMid, {0, 120}, {900, 160});
    AddLabel(title, engine::Tr("ad.title"), 96, {1, 1, 1, 1});

    engine::GameObject& count = world.CreateObject("Countdown", &panel.GetTransform());
    engine::AddRect(count, kMid, kMid, {0, -60}, {900, 120});
    engine::Label& countLabel = AddLabel(count, "", 64, {1, 0.85f, 0.3f, 1});

    engine::GameObject& close = world.CreateObject("Close", &panel.GetTransform());
    engine::AddRect(close, {1, 1}, {1, 1}, {-40, -60}, {140, 140}, {1, 1});
    close.AddComponent<engine::Image>().color = {0.9f, 0.25f, 0.25f, 1};
    auto& closeButton = close.AddComponent<engine::Button>();
    engine::GameObject& cross = world.CreateObject("X", &close.GetTransform());
    engine::AddRect(cross, kFull0, kFull1);
    AddLabel(cross, "X", 80, {1, 1, 1, 1});

    engine::GameObject& banner = world.CreateObject("Banner", &root.GetTransform());
    engine::AddRect(banner, {0, 0}, {1, 0}, {0, 0}, {0, 150}, {0.5f, 0});
    banner.AddComponent<engine::Image>().color = {0.2f, 0.2f, 0.25f, 0.9f};
    engine::GameObject& bannerText = world.CreateObject("BannerText", &banner.GetTransform());
    engine::AddRect(bannerText, kFull0, kFull1);
    AddLabel(bannerText, engine::Tr("ad.banner"), 44, {0.85f, 0.85f, 0.9f, 1});

    auto& view = root.AddComponent<AdOverlayView>();
    view.network_ = std::move(network);
    view.panel_ = &panel;
    view.banner_ = &banner;
    view.countdown_ = &countLabel;
    closeButton.onClick.AddListener(view, [&view] {
        if (auto n = view.network_.lock()) n->Close();
    });
    panel.SetActive(false);
    banner.SetActive(false);
    return view;
}

void AdOverlayView::LateUpdate() {
    auto network = network_.lock();
    const AdOverlay overlay = network ? network->Overlay() : AdOverlay{};
    panel_->SetActive(overlay.Showing());
    banner_->SetActive(overlay.bannerVisible && !overlay.Showing());
    if (!overlay.Showing()) {
        shownSeconds_ = -1;
        return;
    }
    // Rebuild the text only when the shown second changes.
    int seconds = static_cast<int>(std::ceil(std::max(0.0f, overlay.secondsLeft)));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    countdown_->text = engine::Texts().Plural(
        overlay.kind == AdOverlay::Kind::Rewarded ? "ad.reward_in" : "ad.ends_in", seconds);
}
