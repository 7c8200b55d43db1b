/*
 * Runs the upgrade side of the before-match screen and the switch to the visual shop. A button
 * works out its look in UpdateInfo from the stored level and the money, when it is enabled, when
 * the money changes and after a level is gained. If the money falls short, it asks the shared
 * UStartUpgrades whether the stage's advert is still unused and, if so, turns into an advert
 * offer. A tap then leads through the advert or through a withdrawal, and success on either path
 * ends in UpgradeThis. Because the advert flag is shared, using it on one button withdraws the
 * offer from the others.
 */
#include "ui/shop/u_shop.h"

#include <climits>
#include <cstdint>

#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "engine/number_format.h"
#include "engine/text_table.h"
#include "engine/ui.h"
#include "frame/game_config.h"
#include "frame/game_manager.h"
#include "frame/stage_events_manager.h"
#include "persistence/player_account.h"
#include "persistence/saved_int_variable.h"
#include "services/ads_controller.h"
#include "services/analytics_manager.h"
#include "ui/shop/player_upgrade_controllers.h"

void UShop::Awake() {
    const GameConfig* config = GameManager::GameConfig();
    const LevelSectionsContainer* section =
        config && config->levelContainerAsset ? config->levelContainerAsset->CurrentLevelSections() : nullptr;
    // Only a section that says no removes the shop: a missing config, container or section leaves
    // it in place.
    if (section && !section->IsEnabledShop) {
        // Hidden at once, so the buttons under it never wake up and report an advert offer.
        GetGameObject().SetActive(false);
        GetGameObject().GetWorld().Destroy(GetGameObject());
        return;
    }
    stageEventsManager_ = GameManager::StageEventsManager();
    // Both panels are set outright, so the screen opens on the upgrades whatever state the panels
    // were built in.
    if (auto* upgrades = upgradesObj.Get()) upgrades->SetActive(true);
    if (auto* visual = skinShopObj.Get()) visual->SetActive(false);
}

void UShop::OpenVisualShop() {
    // Listeners hear of the switch before the panels change, here and in OpenUpgradesShop.
    if (StageEventsManager* events = stageEventsManager_.Get()) events->OnVisualShopOpenEvent().Invoke(true);
    if (auto* upgrades = upgradesObj.Get()) upgrades->SetActive(false);
    if (auto* visual = skinShopObj.Get()) visual->SetActive(true);
}

void UShop::OpenUpgradesShop() {
    if (StageEventsManager* events = stageEventsManager_.Get()) events->OnVisualShopOpenEvent().Invoke(false);
    // Taps in the visual shop may have put a mere preview on the crowd, so the player is asked to
    // refresh its look on the way out.
    if (StageProgressManager* registry = GameManager::StageProgressManager())
        if (Player* player = registry->Player()) player->UpdateVisualThings();
    if (auto* upgrades = upgradesObj.Get()) upgrades->SetActive(true);
    if (auto* visual = skinShopObj.Get()) visual->SetActive(false);
    // Asked for last, when the upgrades panel is already back in place.
    AdsController::TryShowInterstitial("Shop");
}

void UStartUpgrades::OnRewardOffer() {
    // UpdateInfo gets here again and again while the money counts up, and from several buttons;
    // the flag reduces that to one report.
    if (atLeastOneRewardWasOffered_) return;
    atLeastOneRewardWasOffered_ = true;
    AdsController::OnRewardAddOffer(kPlacement);
}

void UStartUpgrades::TryShowReward(std::function<void()> OnSuccess) {
    // Set before anything else, so the refresh below finds the advert used and TryActivateRW
    // refuses. No failure callback is passed, so an advert that fails still uses up the stage's
    // chance.
    wasShowedRWInThisLevel_ = true;
    AdsController::TryShowReward(kPlacement, std::move(OnSuccess), nullptr);
    for (auto& button : upgradeButtons)
        if (UUpgradeButton* b = button.Get()) b->UpdateAvailabilityToBuy();
}

void UUpgradeButton::Awake() {
    if (PlayerAccount* account = GameManager::PlayerAccount()) money_ = &account->Money();
    // The event's three numbers are ignored: UpdateInfo reads the current amount itself.
    if (money_)
        money_->OnCurrencyAmountChangedEvent().AddListener(*this, [this](int, int, int) { UpdateInfo(); });
}

void UUpgradeButton::OnEnable() {
    UpdateInfo();
}

int UUpgradeButton::Level() const {
    // Without a variable the button behaves as at level 0 and asks the start price.
    return currentUpgradeLevelVariable ? ReadUpgradeLevel(*currentUpgradeLevelVariable) : 0;
}

int UUpgradeButton::CurrentPrice() const {
    return PriceAt(Level());
}

int UUpgradeButton::PriceAt(int level) const {
    // Worked out in 64 bits, since the int product could overflow. With start 10 and step 10,
    // level 3 costs 10 + 30 = 40; level 300000000 would cost 3000000010 and is held to INT_MAX.
    const int64_t price = static_cast<int64_t>(startPrice) + static_cast<int64_t>(pricePerLevel) * level;
    return price > INT_MAX ? INT_MAX : static_cast<int>(price);
}

void UUpgradeButton::UpdateInfo() {
    // Runs on every change of the money, each frame while it counts up: the stored level is read once.
    const int level = Level();
    // At or above, so a stored level higher than the limit also counts as topped out.
    if (level >= maxLevel) {
        // Topped out: no price to pay and no advert to offer.
        if (engine::Label* label = levelText.Get()) label->Show([] { return engine::Tr("shop.max_level"); });
        if (engine::GameObject* cost = costTextObj.Get()) cost->SetActive(false);
        if (engine::Image* image = thisImg.Get()) {
            image->sprite = defaultMainImgSprite;
            image->color = {0.5f, 0.5f, 0.5f, 1};
        }
        isRWActivated_ = false;
        return;
    }
    const int price = PriceAt(level);
    // Written before it is known whether the player can pay; TryActivateRW replaces it with the
    // advert's words when it takes over.
    if (engine::Label* label = priceText.Get())
        label->Show([price] { return engine::Tr("shop.price", {{"price", engine::FormatInteger(price)}}); });
    // The number shown is one above the stored level, so level 0 reads as 1.
    if (engine::Label* label = levelText.Get())
        label->Show([level] {
            return engine::Tr("shop.level",
                              {{"level", engine::FormatInteger(static_cast<long long>(level) + 1)}});
        });
    float brightness = 1;
    // Having exactly the price is enough. With 25 coins and a price of 30 the button becomes an
    // advert offer, or goes to half brightness when the advert is used up. No account counts as no
    // money.
    if (!money_ || money_->CurrentAmount() < price) {
        // The advert face is complete at this point; going on would paint the price colours over
        // it and clear its flag.
        if (TryActivateRW()) return;
        brightness = 0.5f;
    }
    // Sets back everything TryActivateRW may have changed, so a button returns from the advert
    // face as soon as the price can be paid.
    if (engine::Image* image = thisImg.Get()) {
        image->sprite = defaultMainImgSprite;
        image->color = {brightness, brightness, brightness, 1};
    }
    if (engine::GameObject* cost = costTextObj.Get()) cost->SetActive(true);
    if (engine::Image* image = costImg.Get()) image->color = costColor;
    isRWActivated_ = false;
}

std::string UUpgradeButton::AdOfferText() const {
    return adOfferIcon + engine::Tr(adOfferKey);
}

bool UUpgradeButton::TryActivateRW() {
    UStartUpgrades* offer = startUpgrades.Get();
    // Refuses before touching anything, so UpdateInfo can go on to draw the dimmed price.
    if (!offer || offer->WasShowedRWInThisLevel()) return false;
    if (engine::Image* image = thisImg.Get()) {
        image->color = {1, 1, 1, 1};
        image->sprite = rwMainImgSprite;
    }
    // The card still says what a tap does: the advert's words where the price was.
    if (engine::GameObject* cost = costTextObj.Get()) cost->SetActive(true);
    if (engine::Image* image = costImg.Get()) image->color = adOfferColor;
    if (engine::Label* label = priceText.Get())
        label->Show([icon = adOfferIcon, key = adOfferKey] { return icon + engine::Tr(key); });
    isRWActivated_ = true;
    offer->OnRewardOffer();
    return true;
}

void UUpgradeButton::TryBuyUpgrade() {
    if (IsAtTop()) return;
    // The advert path does not look at the money: the level is free.
    if (isRWActivated_) {
        isRWActivated_ = false;
        UStartUpgrades* offer = startUpgrades.Get();
        if (!offer) return;
        // The advert may end after this stage is gone: the level goes to a button that still exists.
        engine::Ref<UUpgradeButton> self(this);
        offer->TryShowReward([self] {
            if (UUpgradeButton* b = self.Get()) b->UpgradeThis();
        });
        return;
    }
    // The price is taken from the level before UpgradeThis raises it, so the player pays what the
    // button showed.
    if (money_ && money_->TryWithdraw(CurrentPrice())) {
        UpgradeThis();
        UpdateInfo();
    }
}

void UUpgradeButton::UpgradeThis() {
    // Levels from adverts are reported in the same way as levels paid for with money.
    Analytics::AnalyticsManager::SendBuyEvent(upgradeName, "upgrade");
    if (currentUpgradeLevelVariable) {
        // From the level as read, so a damaged negative row is replaced by level 1, not stepped.
        const int level = Level();
        // Checked again because the level may have risen while the advert ran: with a limit of 5,
        // a request made at level 4 adds nothing if level 5 was bought meanwhile.
        if (level < maxLevel) currentUpgradeLevelVariable->SetValue(level + 1);
    }
    UpdateInfo();
}
