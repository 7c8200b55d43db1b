// A stage with the game's own before-match screen (data/ui/shop.json) over a player that carries
// the upgrade effects, a fake ad network whose rewarded advert the test completes, and recorded
// analytics.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena/arena_fixture.h"
#include "arena/camera_controller.h"
#include "content/before_gameplay_screen.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "services/ads_controller.h"
#include "services/recording_analytics.h"
#include "ui/shop/shop_data.h"
#include "ui/shop/shop_sprites.h"
#include "ui/shop/u_shop.h"
#include "ui/shop/u_start_rw_get_bigger.h"
#include "ui/shop/u_visual_shop.h"

namespace shop_test {

// Stands in for the ad network and separates asking for an advert from finishing it: ShowRewarded
// just counts, and the reward event fires when the test calls Complete. That gap lets a test check
// that nothing is granted while the advert still runs.
class FakeAds final : public AdsManager {
public:
    void Initialize(InitializedCallback cb) override { cb(true, ""); }
    void SetBannerVisible(bool) override {}
    bool IsRewardedReady() const override { return rewardedReady; }
    void ShowInterstitial() override { ++interstitialRequests; }
    void ShowRewarded() override { ++rewardedRequests; }
    engine::Event<>& OnRewardedCompleted() override { return completed; }
    engine::Event<>& OnInterstitialShown() override { return shown; }
    void RestartInterstitialInterval() override {}
    std::string ShortName() const override { return "fake"; }
    void Complete() { completed.Invoke(); }

    // Read through IsRewardedReady. Set it before NewStage to decide what the first frame sees, or
    // afterwards to make a ready advert vanish before the tap.
    bool rewardedReady = true;
    int interstitialRequests = 0;
    int rewardedRequests = 0;
    engine::Event<> completed;
    engine::Event<> shown;
};

class ShopTest : public arena_test::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // Loaded anew for each test and shared by all of its stages. The data is const, but the
        // upgrade levels are reached through pointers, so tests can still set a stored level
        // through it.
        shop_ = LoadShopData(engine::Assets(engine::Assets::Locate(THRONG_SOURCE_DATA_DIR)));
        auto fake = std::make_unique<FakeAds>();
        // The plain pointer is taken before the move, because ownership passes to AdsController
        // and the unique_ptr is empty afterwards. Don't use ads_ once Shutdown has run.
        ads_ = fake.get();
        AdsController::Initialize(std::move(fake));
    }
    void TearDown() override {
        // The arena goes first, so its teardown still runs with the fake ads manager installed.
        ArenaTest::TearDown();
        AdsController::Shutdown();
    }

    // A new stage: the player (with the upgrade effects) and the before-match screen, one frame on.
    // Later stages reload the scene in the same world, as the game does.
    void NewStage(int money = -1) {
        if (world_)
            World().LoadSceneImmediate(StageManager::kMainSceneName);
        else
            StartStage();
        World().SetScreenSize(1080, 1920);
        // The default of -1 leaves the account's money as the last stage left it, while 0 is a
        // real amount and empties the purse.
        if (money >= 0) Account().Money().ForceSetNewValue(money);
        engine::GameObject& p = SpawnPlayer({0, 0, 0})->GetGameObject();
        // The effects are attached before the first frame runs, so stored levels already count
        // when a test first looks at the player.
        AttachPlayerUpgrades(p, *shop_);
        player_ = p.GetComponent<Player>();
        engine::Template hud("HUD", [this](engine::GameObject& canvas) {
            canvas.AddComponent<engine::Canvas>();
            engine::AddRect(canvas, {0, 0}, {1, 1});
            engine::GameObject& panel = World().CreateObject("BeforeGameplay", &canvas.GetTransform());
            engine::AddRect(panel, {0, 0}, {1, 1});
            BuildBeforeGameplayScreen(World(), panel, *shop_);
        });
        World().Instantiate(hud);
        // This frame is where the screen decides what to offer, so anything it depends on, such as
        // rewardedReady or a stored level, has to be set before NewStage is called.
        Frames(1);
    }

    PlayerAccount& Account() { return *GameManager::PlayerAccount(); }
    int Money() { return Account().Money().CurrentAmount(); }
    engine::GameObject* Find(const std::string& name) { return World().FindByName(name); }
    template <class T>
    T& Get(const std::string& name) {
        engine::GameObject* o = Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<T>();
    }
    UUpgradeButton& Upgrade(const std::string& name) { return Get<UUpgradeButton>(name); }
    std::string PriceText(const std::string& name) { return Upgrade(name).priceText->text; }
    std::string LevelText(const std::string& name) { return Upgrade(name).levelText->text; }
    // The flag, the picture and the visible text must all agree before this says yes. A false
    // result therefore means that at least one of them is not the advert's.
    bool AdFace(const std::string& name) {
        UUpgradeButton& b = Upgrade(name);
        return b.IsRWActivated() && b.thisImg->sprite == sprites::kShopAdFace &&
               b.costTextObj->ActiveSelf() && b.priceText->text == b.AdOfferText();
    }
    // What the card's button says a tap does: the price or the advert's words, never nothing.
    std::string Says(const std::string& name) {
        UUpgradeButton& b = Upgrade(name);
        return b.costTextObj->ActiveSelf() ? b.priceText->text : "";
    }
    // Reads the red channel alone: 1.0 on a bright face and 0.5 on a dimmed one.
    float Brightness(const std::string& name) { return Upgrade(name).thisImg->color.r; }
    // Invokes the handler directly, without a hit test, so it works wherever the button stands.
    // The frame afterwards lets objects destroyed by the tap disappear before the test looks for
    // them. Use Press to go through the pointer input instead.
    void Click(const std::string& name) {
        Get<engine::Button>(name).onClick.Invoke();
        Frames(1);
    }
    int PlayerPower() { return Power(player_); }
    int BuyEvents(const std::string& name) {
        int n = 0;
        for (const auto& d : analytics_.design) n += d.name == name ? 1 : 0;
        return n;
    }
    // A press and release at the middle of the object's rect, through the input model.
    void Press(const std::string& name) {
        engine::Vector2 at = Get<engine::RectTransform>(name).ScreenRect().Center();
        PressAt(at);
    }
    void PressAt(engine::Vector2 at) {
        // Press and release fall in different frames, so the input model sees the pointer held
        // down before it is let go.
        World().GetInput().PointerDown(at);
        Frames(1);
        World().GetInput().PointerUp(at);
        Frames(2);
    }

    RecordingAnalytics analytics_;
    std::shared_ptr<const ShopData> shop_;
    FakeAds* ads_ = nullptr;
    // Belongs to the latest stage. NewStage replaces it, so fetch the player's components again
    // after each call rather than keeping them.
    Player* player_ = nullptr;
};

}  // namespace shop_test
