// The upgrade shop of the before-match screen: UShop switches between the upgrades panel and the
// visual shop, UStartUpgrades holds the upgrade buttons and the once-per-stage advert offer, and
// UUpgradeButton sells the next level of one upgrade.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine
class SavedCurrency;
class SavedIntVariable;
class StageEventsManager;

class UShop : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> upgradesObj;
    engine::Ref<engine::GameObject> skinShopObj;

    void OpenUpgradesShop();
    void OpenVisualShop();

protected:
    void Awake() override;

private:
    engine::Ref<StageEventsManager> stageEventsManager_;
};

class UUpgradeButton;

class UStartUpgrades : public engine::Behaviour {
public:
    static constexpr const char* kPlacement = "start_upgrades";

    std::vector<engine::Ref<UUpgradeButton>> upgradeButtons;

    // True while this stage's advert has not been asked for.
    bool CanShowRW() const { return !wasShowedRWInThisLevel_; }
    bool WasShowedRWInThisLevel() const { return wasShowedRWInThisLevel_; }
    bool AtLeastOneRewardWasOffered() const { return atLeastOneRewardWasOffered_; }
    void OnRewardOffer();
    // Uses up the stage's advert, asks for it and takes every button off the advert face.
    void TryShowReward(std::function<void()> OnSuccess);

private:
    bool atLeastOneRewardWasOffered_ = false;
    bool wasShowedRWInThisLevel_ = false;
};

class UUpgradeButton : public engine::Behaviour {
public:
    std::shared_ptr<SavedIntVariable> currentUpgradeLevelVariable;
    int startPrice = 10;
    int pricePerLevel = 10;
    int maxLevel = INT_MAX;  // the last level sold: at it the button says so and sells nothing
    engine::Ref<engine::Label> priceText;
    engine::Ref<engine::Label> levelText;
    engine::Ref<engine::Image> thisImg;
    engine::Ref<engine::GameObject> costTextObj;
    // The button under the price: it says what a tap does, the price or, offered for an advert,
    // the advert's words on the advert's colour.
    engine::Ref<engine::Image> costImg;
    engine::Color costColor{1, 1, 1, 1};
    engine::Color adOfferColor{1, 1, 1, 1};
    std::string adOfferIcon;  // a sprite tag before the words
    std::string adOfferKey;   // the text key of the words
    std::string AdOfferText() const;
    int defaultMainImgSprite = 1;
    int rwMainImgSprite = 1;
    engine::Ref<UStartUpgrades> startUpgrades;
    std::string upgradeName;

    bool IsRWActivated() const { return isRWActivated_; }
    // The price of the next level, held to the int range (an unaffordable price, never a negative).
    int CurrentPrice() const;
    int Level() const;
    bool IsAtTop() const { return Level() >= maxLevel; }

    void TryBuyUpgrade();
    void UpdateAvailabilityToBuy() { UpdateInfo(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    int PriceAt(int level) const;
    void UpdateInfo();
    bool TryActivateRW();
    void UpgradeThis();

    SavedCurrency* money_ = nullptr;  // the account's, lives for the whole game
    bool isRWActivated_ = false;
};
