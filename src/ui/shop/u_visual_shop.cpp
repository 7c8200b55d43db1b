/*
 * Sells and selects the crowd's colours and skins. UBaseVisualButton holds the shared course of a
 * tap, preview, confirm, buy and select, and its two subclasses fill in the steps that touch the
 * account and the player. Each button raises events that its tab answers by resetting the sibling
 * buttons, which keeps one frame and one pending confirmation per tab. UVisualShop shows one tab
 * at a time, and the open button asks it whether anything can be bought to decide on its badge and
 * pulse.
 */
#include "ui/shop/u_visual_shop.h"

#include <string>

#include "arena/player.h"
#include "arena/stage_progress_manager.h"
#include "engine/accessibility.h"
#include "engine/number_format.h"
#include "engine/text_table.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "frame/game_manager.h"
#include "persistence/player_account.h"
#include "services/analytics_manager.h"
#include "ui/shop/u_shop.h"

namespace {
// The account of the game, also for buttons asked before their own creation step (a hidden tab).
PlayerAccount* Account(PlayerAccount* cached) {
    return cached ? cached : GameManager::PlayerAccount();
}
}  // namespace

// ---- tab selectors ----

void UVisualShopTabButton::ActivateButton() {
    // Sprite and both colours are set outright, here and in DeactivateButton, so repeating a call
    // changes nothing.
    if (engine::Image* bg = bgImg.Get()) {
        bg->sprite = activatedBGSprite;
        bg->color = activatedBGColor;
    }
    if (engine::Label* label = buttonText.Get()) label->color = activatedTextColor;
}

void UVisualShopTabButton::DeactivateButton() {
    if (engine::Image* bg = bgImg.Get()) {
        bg->sprite = deactivatedBGSprite;
        bg->color = deactivatedBGColor;
    }
    if (engine::Label* label = buttonText.Get()) label->color = deactivatedTextColor;
}

// ---- item buttons ----

void UBaseVisualButton::Awake() {
    playerAccount_ = GameManager::PlayerAccount();
    // A change of the money also drops a pending confirmation, since UpdateVisual clears the first
    // click.
    if (playerAccount_)
        playerAccount_->Money().OnCurrencyAmountChangedEvent().AddListener(
            *this, [this](int, int, int) { UpdateVisual(); });
}

void UBaseVisualButton::OnEnable() {
    UpdateAvailability();
    UpdateVisual();
}

void UBaseVisualButton::Start() {
    // Until this has run player_ is empty: previews do nothing and a selection goes straight to
    // the account.
    if (StageProgressManager* registry = GameManager::StageProgressManager()) player_ = registry->Player();
}

bool UBaseVisualButton::CanBuyThis() const {
    PlayerAccount* account = Account(playerAccount_);
    // Having exactly the price is enough. An owned item is not for sale, so it does not light the
    // open button's badge.
    return account && account->Money().CurrentAmount() >= price && !IsBought();
}

void UBaseVisualButton::UpdateAvailability() {
    SetThisVisualButtonActive(IsCurrentUpgradeSelected());
}

void UBaseVisualButton::UpdateVisual() {
    if (engine::GameObject* lock = lockedVisualObj.Get()) lock->SetActive(!IsBought());
    // Puts the price back over the buy prompt that a first click may have left.
    if (engine::Label* label = priceText.Get())
        label->Show([p = price] { return engine::Tr("shop.price", {{"price", engine::FormatInteger(p)}}); });
    // Goes together with the label: once the price shows again, the next tap must count as a first
    // one.
    wasClickedOnBuy_ = false;
}

void UBaseVisualButton::OnButtonClick() {
    if (IsBought())
        SetThisUpgradeActive();
    else
        TryBuy();
    // Sent last. The tab then resets the other buttons but skips this one, so a first click
    // recorded just now survives.
    onClickedButtonEvent_.Invoke(this);
}

void UBaseVisualButton::TryBuy() {
    // An item out of reach can still be tried on, but its label keeps the price and no
    // confirmation is recorded.
    if (!CanBuyThis()) {
        ProcessPreview();
        return;
    }
    // With 1500 coins and a price of 1000, the first tap previews the item and shows the buy
    // prompt; the second withdraws 1000, leaves 500 and puts the item on.
    if (!wasClickedOnBuy_) {
        ProcessFirstClickOnBuy();
        return;
    }
    PlayerAccount* account = Account(playerAccount_);
    // A refused withdrawal leaves the item unowned and goes back to the prompt, ready for another
    // tap.
    if (!account || !account->Money().TryWithdraw(price)) {
        ProcessFirstClickOnBuy();
        return;
    }
    // Before the selection, so that the item is in the account's list by the time it becomes the
    // current one.
    Buy();
    SetThisUpgradeActive();
}

void UBaseVisualButton::ProcessFirstClickOnBuy() {
    wasClickedOnBuy_ = true;
    if (engine::Label* label = priceText.Get()) label->Show([] { return engine::Tr("shop.buy"); });
    ProcessPreview();
}

void UBaseVisualButton::Buy() {
    // Must come before UpdateVisual, which asks IsBought whether to take the lock away.
    ReportAndAdd();
    UpdateVisual();
}

void UBaseVisualButton::SetThisUpgradeActive() {
    // The tab clears the frames of the siblings first; then this button lights its own and stores
    // the choice.
    onSetThisUpgradeEvent_.Invoke(this);
    SetThisVisualButtonActive(true);
    StoreAndApply();
}

void UBaseVisualButton::SetThisVisualButtonActive(bool isActive) {
    // Only the alpha changes, so the frame keeps its tint and its object stays active.
    if (engine::Image* frame = mainImg.Get()) frame->color.a = isActive ? 1.0f : 0.0f;
}

bool UBuyColorButton::IsBought() const {
    PlayerAccount* account = Account(playerAccount_);
    return account && account->AvailablePlayerColors().Contains(colorName);
}

bool UBuyColorButton::IsCurrentUpgradeSelected() const {
    PlayerAccount* account = Account(playerAccount_);
    return account && account->CurrentPlayerColor().Value() == colorName;
}

void UBuyColorButton::ProcessPreview() {
    if (Player* p = player_.Get()) p->TemporaryChangeColor(colorName);
}

void UBuyColorButton::ReportAndAdd() {
    Analytics::AnalyticsManager::SendBuyEvent(ToString(colorName), "color");
    if (PlayerAccount* account = Account(playerAccount_))
        account->AvailablePlayerColors().TryAddUnique(colorName);
}

void UBuyColorButton::StoreAndApply() {
    // The account is written directly only when there is no player; otherwise the change goes
    // through the player alone.
    if (Player* p = player_.Get())
        p->ChangeCharactersColor(colorName);
    else if (PlayerAccount* account = Account(playerAccount_))
        account->CurrentPlayerColor().SetValue(colorName);
}

bool UBuySkinButton::IsBought() const {
    PlayerAccount* account = Account(playerAccount_);
    return account && account->AvailablePlayerSkinNames().Contains(skinName);
}

bool UBuySkinButton::IsCurrentUpgradeSelected() const {
    PlayerAccount* account = Account(playerAccount_);
    return account && account->CurrentPlayerSkin().Value() == skinName;
}

void UBuySkinButton::ProcessPreview() {
    if (Player* p = player_.Get()) p->TemporaryChangeSkin(skinName);
}

void UBuySkinButton::ReportAndAdd() {
    Analytics::AnalyticsManager::SendBuyEvent(ToString(skinName), "skin");
    if (PlayerAccount* account = Account(playerAccount_))
        account->AvailablePlayerSkinNames().TryAddUnique(skinName);
}

void UBuySkinButton::StoreAndApply() {
    // Same rule as for colours: through the player if there is one, else straight into the
    // account.
    if (Player* p = player_.Get())
        p->ChangeCharactersSkin(skinName);
    else if (PlayerAccount* account = Account(playerAccount_))
        account->CurrentPlayerSkin().SetValue(skinName);
}

// ---- tabs ----

void UBaseShopVisualTab::Awake() {
    for (auto& ref : shopButtons) {
        UBaseVisualButton* button = ref.Get();
        if (!button) continue;
        // The tab subscribes once to each button in the list and skips empty entries; a button
        // added to the list later would not be heard.
        button->OnClickedButtonEvent().AddListener(*this,
                                                   [this](UBaseVisualButton* b) { OnClickedButton(b); });
        button->OnSetThisUpgradeEvent().AddListener(*this,
                                                    [this](UBaseVisualButton* b) { OnChangedUpgrade(b); });
    }
}

void UBaseShopVisualTab::OnClickedButton(UBaseVisualButton* clickedButton) {
    // Takes the buy prompt off the others, so tapping item A, then B, then A again makes A ask for
    // confirmation anew.
    for (auto& ref : shopButtons)
        if (UBaseVisualButton* b = ref.Get(); b && b != clickedButton) b->UpdateVisual();
}

void UBaseShopVisualTab::OnChangedUpgrade(UBaseVisualButton* buttonWithThisUpgrade) {
    // Reaches only this tab's buttons, so choosing a skin leaves the frame of the chosen colour
    // alone.
    for (auto& ref : shopButtons)
        if (UBaseVisualButton* b = ref.Get(); b && b != buttonWithThisUpgrade)
            b->SetThisVisualButtonActive(false);
}

bool UBaseShopVisualTab::CanBuySomething() const {
    // Works on a hidden tab too, because CanBuyThis looks the account up when the button has not
    // stored it yet.
    for (const auto& ref : shopButtons)
        if (const UBaseVisualButton* b = ref.Get(); b && b->CanBuyThis()) return true;
    return false;
}

// ---- the shop ----

void UVisualShop::Awake() {
    // Opens on the skins: sets both panels and both selectors before any tap can arrive.
    OnSkinButtonClick();
    if (UVisualShopTabButton* b = colorButton.Get())
        b->OnButtonClickEvent().AddListener(*this, [this] { OnColorButtonClick(); });
    if (UVisualShopTabButton* b = skinButton.Get())
        b->OnButtonClickEvent().AddListener(*this, [this] { OnSkinButtonClick(); });
}

void UVisualShop::OnSkinButtonClick() {
    if (UColorShopTab* tab = colorTab.Get()) tab->GetGameObject().SetActive(false);
    if (USkinShopTab* tab = skinTab.Get()) tab->GetGameObject().SetActive(true);
    if (UVisualShopTabButton* b = skinButton.Get()) b->ActivateButton();
    if (UVisualShopTabButton* b = colorButton.Get()) b->DeactivateButton();
}

void UVisualShop::OnColorButtonClick() {
    if (USkinShopTab* tab = skinTab.Get()) tab->GetGameObject().SetActive(false);
    if (UColorShopTab* tab = colorTab.Get()) tab->GetGameObject().SetActive(true);
    if (UVisualShopTabButton* b = colorButton.Get()) b->ActivateButton();
    if (UVisualShopTabButton* b = skinButton.Get()) b->DeactivateButton();
}

bool UVisualShop::CanBuySomething() const {
    const UColorShopTab* colors = colorTab.Get();
    const USkinShopTab* skins = skinTab.Get();
    // Both tabs are asked, though one of them is hidden.
    return (colors && colors->CanBuySomething()) || (skins && skins->CanBuySomething());
}

// ---- the open button ----

void UOpenVisualShopButton::OnEnable() {
    // Worked out afresh each time the button is enabled, so a return from the visual shop takes
    // purchases made there into account.
    const UVisualShop* shopPanel = visualShop.Get();
    ActivateCanBuyVisual(shopPanel && shopPanel->CanBuySomething());
}

void UOpenVisualShopButton::ActivateCanBuyVisual(bool activate) {
    for (auto& ref : activateOnCanBuyObjs)
        if (engine::GameObject* o = ref.Get()) o->SetActive(activate);
    // Cleared ahead of the early returns, so it is true only when a pulse was really started.
    isPulsing_ = false;
    engine::GameObject* button = buttonObj.Get();
    if (!button) return;
    engine::Transform& t = button->GetTransform();
    // Each enabling comes through here; without this a new pulse would be laid over the one still
    // running.
    engine::Tweens().Kill(t);
    t.SetLocalScale({1, 1, 1});  // a pulse stopped halfway would leave the button out of size
    if (!activate || engine::Accessibility().reducedMotion) return;  // the badge alone says it
    engine::Tweens().PunchScale(t, {0.1f, 0.1f, 0.1f}, 0.7f, 0, 1).SetLoops(-1);
    isPulsing_ = true;
}

void UOpenVisualShopButton::OnButtonClick() {
    if (UShop* s = shop.Get()) s->OpenVisualShop();
}

void USkinShopTab::OnEnable() {
    if (!buildNames) return;
    // Moved out and cleared before the call, so a second enabling during the build finds nothing
    // to do. The explicit nullptr is needed because a moved-from std::function is not guaranteed
    // to be empty.
    auto build = std::move(buildNames);
    buildNames = nullptr;
    build(GetWorld());
}
