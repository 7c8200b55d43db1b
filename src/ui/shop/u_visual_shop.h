// The visual shop: two tabs (colours and skins), each a grid of item buttons. An item the player
// does not own is previewed on the crowd at the first tap and bought at the second; an owned item
// is selected (stored in the account and worn). The open button on the upgrades panel pulses while
// something here is affordable.
#pragma once

#include <functional>
#include <vector>

#include "crowd/color_scheme_name.h"
#include "crowd/skin_name.h"
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class Image;
class Label;
}  // namespace engine
class PlayerAccount;
class Player;
class UShop;

class UVisualShopTabButton : public engine::Behaviour {
public:
    engine::Color activatedTextColor{1, 1, 1, 1}, deactivatedTextColor{1, 1, 1, 1};
    engine::Color activatedBGColor{1, 1, 1, 1}, deactivatedBGColor{1, 1, 1, 1};
    int activatedBGSprite = 1, deactivatedBGSprite = 1;
    engine::Ref<engine::Label> buttonText;
    engine::Ref<engine::Image> bgImg;

    engine::Event<>& OnButtonClickEvent() { return onButtonClickEvent_; }
    void OnButtonClick() { onButtonClickEvent_.Invoke(); }
    void ActivateButton();
    void DeactivateButton();

private:
    engine::Event<> onButtonClickEvent_;
};

class UBaseVisualButton : public engine::Behaviour {
public:
    engine::Ref<engine::Label> priceText;
    int price = 1000;
    engine::Ref<engine::Image> mainImg;
    engine::Ref<engine::GameObject> lockedVisualObj;

    engine::Event<UBaseVisualButton*>& OnClickedButtonEvent() { return onClickedButtonEvent_; }
    engine::Event<UBaseVisualButton*>& OnSetThisUpgradeEvent() { return onSetThisUpgradeEvent_; }

    virtual bool IsBought() const = 0;
    bool CanBuyThis() const;
    bool WasClickedOnBuy() const { return wasClickedOnBuy_; }

    void OnButtonClick();
    virtual void UpdateVisual();
    virtual void SetThisVisualButtonActive(bool isActive);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    virtual void UpdateAvailability();
    virtual bool IsCurrentUpgradeSelected() const = 0;
    virtual void ProcessPreview() = 0;
    virtual void Buy();
    virtual void SetThisUpgradeActive();
    // The subclass's part of a purchase and of a selection.
    virtual void ReportAndAdd() = 0;
    virtual void StoreAndApply() = 0;

    PlayerAccount* playerAccount_ = nullptr;  // lives for the whole game
    engine::Ref<Player> player_;

private:
    void TryBuy();
    void ProcessFirstClickOnBuy();

    bool wasClickedOnBuy_ = false;
    engine::Event<UBaseVisualButton*> onClickedButtonEvent_;
    engine::Event<UBaseVisualButton*> onSetThisUpgradeEvent_;
};

class UBuyColorButton : public UBaseVisualButton {
public:
    ColorSchemeName colorName = ColorSchemeName::Blue;
    engine::Ref<engine::Image> insideImg;

    bool IsBought() const override;

protected:
    bool IsCurrentUpgradeSelected() const override;
    void ProcessPreview() override;
    void ReportAndAdd() override;
    void StoreAndApply() override;
};

class UBuySkinButton : public UBaseVisualButton {
public:
    SkinName skinName = SkinName::Soldier;

    bool IsBought() const override;

protected:
    bool IsCurrentUpgradeSelected() const override;
    void ProcessPreview() override;
    void ReportAndAdd() override;
    void StoreAndApply() override;
};

class UBaseShopVisualTab : public engine::Behaviour {
public:
    std::vector<engine::Ref<UBaseVisualButton>> shopButtons;

    bool CanBuySomething() const;

protected:
    void Awake() override;

private:
    void OnClickedButton(UBaseVisualButton* clickedButton);
    void OnChangedUpgrade(UBaseVisualButton* buttonWithThisUpgrade);
};

class UColorShopTab : public UBaseShopVisualTab {};
class USkinShopTab : public UBaseShopVisualTab {
public:
    // Builds the skins' name labels, once, when the tab first shows (like the pause panel's
    // settings rows): until a player opens the shop its objects stay what they were.
    std::function<void(engine::World&)> buildNames;

protected:
    void OnEnable() override;
};

class UVisualShop : public engine::Behaviour {
public:
    engine::Ref<UColorShopTab> colorTab;
    engine::Ref<USkinShopTab> skinTab;
    engine::Ref<UVisualShopTabButton> colorButton;
    engine::Ref<UVisualShopTabButton> skinButton;

    bool CanBuySomething() const;
    void OnColorButtonClick();
    void OnSkinButtonClick();

protected:
    void Awake() override;
};

class UOpenVisualShopButton : public engine::Behaviour {
public:
    engine::Ref<UShop> shop;
    engine::Ref<UVisualShop> visualShop;
    engine::Ref<engine::GameObject> buttonObj;  // its transform pulses
    std::vector<engine::Ref<engine::GameObject>> activateOnCanBuyObjs;

    bool IsPulsing() const { return isPulsing_; }
    void OnButtonClick();

protected:
    void OnEnable() override;

private:
    void ActivateCanBuyVisual(bool activate);
    bool isPulsing_ = false;
};
