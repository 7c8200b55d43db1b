// The autopilot on the screens around the match. It looks for the buttons a player would see and
// taps them through the pointer, one tap at a time.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "crowd/color_scheme_name.h"
#include "crowd/skin_name.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "services/ad_network.h"
#include "services/services.h"

using engine::Vector2;

namespace {

// The first number in a label as the player reads it ("<sprite=0> 120", "30 <sprite=0>"); -1 if none.
int NumberIn(const engine::Label* label) {
    if (!label) return -1;
    const std::string text = label->PlainText();
    long long n = -1;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            n = (n < 0 ? 0 : n) * 10 + (c - '0');
            if (n > INT32_MAX) return -1;
        } else if (n >= 0) {
            break;
        }
    }
    return static_cast<int>(n);
}

const engine::Label* LabelIn(engine::World& world, const char* objectName, const char* childName) {
    engine::GameObject* o = world.FindByName(objectName);
    if (!o || !o->ActiveInHierarchy()) return nullptr;
    for (auto* child : o->GetTransform().Children())
        if (child->GetGameObject().Name() == childName && child->GetGameObject().ActiveInHierarchy()) {
            if (auto* label = child->GetGameObject().GetComponentInChildren<engine::Label>()) return label;
        }
    return nullptr;
}

bool Showing(engine::World& world, const char* objectName) {
    engine::GameObject* o = world.FindByName(objectName);
    return o && o->ActiveInHierarchy();
}

}  // namespace

// Before the match: now and then a look into the colour and skin shop or the start reward; the
// upgrade with the lowest price whenever the money shown covers it (ties: speed, start power,
// radius); then a tap on the arena starts the match.
void Autopilot::DriveBeforeGameplay(engine::World& world) {
    StageManager* stage = GameManager::StageManager();
    const engine::ObjectId id = stage ? stage->GetGameObject().Id() : engine::ObjectId{};
    const uint64_t stageId = (static_cast<uint64_t>(id.generation) << 32) | id.index;
    if (shop_.stageId != stageId) {
        shop_ = {};
        shop_.stageId = stageId;
        shop_.takeReward = Chance() < 0.35;
        shop_.browse = Chance() < 0.25;
        shop_.pick = Chance();
    }
    if (Showing(world, "Advert")) return;  // an advert is on screen: wait for it to go
    const ScreenButtons buttons(world);

    Vector2 at;
    if (buttons.Center("BackToUpgrades", at)) {
        // In the visual shop: maybe the colours tab, then one item tapped twice (the second tap buys
        // what is affordable, selects what is owned, previews again what is not), then back.
        const int step = shop_.browseStep++;
        if (step == 0 && shop_.pick < 0.5 && buttons.Center("TabColors", at)) return Tap(world, at);
        if (step <= 2) {
            std::vector<Vector2> items;
            Vector2 c;
            for (int i = 0; i <= static_cast<int>(ColorSchemeName::DarkBlue); ++i)
                if (buttons.Center((std::string("Color") + ToString(static_cast<ColorSchemeName>(i))).c_str(),
                                   c))
                    items.push_back(c);
            for (int i = 0; i <= static_cast<int>(SkinName::HuggyWuggy); ++i)
                if (buttons.Center((std::string("Skin") + ToString(static_cast<SkinName>(i))).c_str(), c))
                    items.push_back(c);
            if (!items.empty()) {
                const size_t k =
                    static_cast<size_t>(shop_.pick * static_cast<double>(items.size())) % items.size();
                return Tap(world, items[k]);
            }
        }
        shop_.browse = false;
        return Tap(world, at);
    }
    if (shop_.browse && buttons.Center("OpenVisualShop", at)) return Tap(world, at);
    if (shop_.takeReward && buttons.Center("StartReward", at)) {
        shop_.takeReward = false;
        return Tap(world, at);
    }
    // The upgrade the policy picks, bought while the money covers it.
    const int money = NumberIn(LabelIn(world, "money", "MoneyText"));
    const char* best = nullptr;
    int bestPrice = -1;
    for (const char* name : {"UpgradeSpeed", "UpgradeStart", "UpgradeRadius"}) {
        const int price = NumberIn(LabelIn(world, name, "upgradeCost"));  // hidden on the advert face
        if (price > 0 && (bestPrice < 0 || price < bestPrice)) {
            best = name;
            bestPrice = price;
        }
    }
    if (best && money >= bestPrice && buttons.Center(best, at)) return Tap(world, at);

    // The arena above the shop: no button there, so the tap starts the match.
    at = {world.ScreenWidth() * 0.5f, world.ScreenHeight() * 0.62f};
    if (!buttons.Center("TapToStart", at)) return;
    at = {world.ScreenWidth() * 0.5f, world.ScreenHeight() * 0.62f};
    Tap(world, at);
}

// After the match: answer the rate-us prompt if it is up (a star or "no, thanks"), sometimes try
// to stop the reward bar once (the network decides whether an advert comes), otherwise press Next.
void Autopilot::DriveResults(engine::World& world) {
    // An advert on screen is watched, not tapped through.
    if (const AdNetwork* network = Services::Network(); network && network->Overlay().Showing()) return;
    const ScreenButtons buttons(world);
    Vector2 at{};
    if (buttons.Center("RateStar1", at)) {
        if (Chance() < 0.25) {
            if (buttons.Center("NoThanks", at)) Tap(world, at);
            return;
        }
        const int stars = 1 + static_cast<int>(Chance() * 5);
        const std::string name = "RateStar" + std::to_string(stars > 5 ? 5 : stars);
        if (buttons.Center(name.c_str(), at)) Tap(world, at);
        return;
    }
    if (buttons.Center("RatingNext", at)) {
        rewardBarDecided_ = false;
        Tap(world, at);
        return;
    }
    if (buttons.Center("RewardBarButton", at) && !rewardBarDecided_) {
        rewardBarDecided_ = true;
        if (Chance() < 0.4) {
            Tap(world, at, 60);
            return;
        }
    }
    if (buttons.Center("PerformanceNext", at)) {
        rewardBarDecided_ = false;
        Tap(world, at);
    }
}
