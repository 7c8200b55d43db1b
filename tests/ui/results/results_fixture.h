// A stage with the results screens of data/ui/results.json, a fake ad network that does what it
// is told, and helpers to reach the results and press their buttons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/arena_fixture.h"
#include "content/results_screen.h"
#include "engine/assets.h"
#include "engine/ui.h"
#include "engine/url_opener.h"
#include "persistence/player_account.h"
#include "services/ads_controller.h"
#include "services/recording_analytics.h"
#include "ui/motion/u_button_animation.h"

namespace results_test {

class FakeAds final : public AdsManager {
public:
    void Initialize(InitializedCallback cb) override { cb(true, ""); }
    void SetBannerVisible(bool) override {}
    bool IsRewardedReady() const override { return rewardedReady; }
    void ShowInterstitial() override { shown.Invoke(); }
    void ShowRewarded() override { ++rewardedRequests; }
    engine::Event<>& OnRewardedCompleted() override { return completed; }
    engine::Event<>& OnInterstitialShown() override { return shown; }
    void RestartInterstitialInterval() override {}
    std::string ShortName() const override { return "fake"; }
    bool rewardedReady = true;
    int rewardedRequests = 0;
    engine::Event<> completed;
    engine::Event<> shown;
};

inline std::shared_ptr<const ResultsScreenSettings> AuthoredResults() {
    static const auto settings = LoadResultsScreenSettings(engine::Assets(THRONG_SOURCE_DATA_DIR));
    return settings;
}

class ResultsTest : public arena_test::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        auto fake = std::make_unique<FakeAds>();
        ads_ = fake.get();
        AdsController::Initialize(std::move(fake));
        auto opener = std::make_unique<engine::RecordingUrlOpener>();
        opener_ = opener.get();
        engine::InstallUrlOpener(std::move(opener));
    }
    void TearDown() override {
        ArenaTest::TearDown();
        AdsController::Shutdown();
        engine::InstallUrlOpener(nullptr);
    }

    // A stage with `bots` bots and the player, stored level `level`, and the results screens.
    void StartWithResults(int bots, bool tutorial = false, int level = 5) {
        engine::Storage::Settings().SetInt(PlayerAccount::kCurrentLevelKey, level);
        StartStage({.dangerZone = false, .tutorial = tutorial}, {80, 80}, {}, [](GameConfig& c) {
            c.delayBeforeResultWin = 0;
            c.delayBeforeResultLose = 0;
        });
        player_ = SpawnPlayer({0, 0, -30});
        for (int i = 0; i < bots; ++i) SpawnBot({-30.0f + 8.0f * static_cast<float>(i), 0, 30});
        BuildResultsScreen(World(), AuthoredResults());
        Frames(1);
        Stage().StartGameplay();
        Frames(1);
    }
    // Ends the match and waits for the level-end-UI event (the config's delays are 0).
    void EndMatch(bool win) {
        if (win)
            Stage().WinGame();
        else
            Stage().FailGame();
        Frames(2);
    }

    // Removes n bots from the match, one a frame (the last one wins the level).
    void RemoveBots(int n) {
        for (int i = 0; i < n; ++i) {
            for (const auto& bot : Registry().Enemies())
                if (Enemy* e = bot.Get(); e && !e->GetGameObject().IsDestroying()) {
                    e->DestroyThis();  // as when its crowd is wiped out
                    break;
                }
            Frames(1);
        }
    }
    // The first object of this name that is shown, else the first of this name.
    engine::GameObject* Find(const std::string& name) {
        std::vector<engine::GameObject*> stack(World().Roots().rbegin(), World().Roots().rend());
        while (!stack.empty()) {
            engine::GameObject* o = stack.back();
            stack.pop_back();
            if (o->Name() == name && o->ActiveInHierarchy() && !o->IsDestroying()) return o;
            const auto& children = o->GetTransform().Children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(&(*it)->GetGameObject());
        }
        return World().FindByName(name);
    }
    bool Shown(const std::string& name) {
        engine::GameObject* o = Find(name);
        return o && o->ActiveInHierarchy() && !o->IsDestroying();
    }
    std::string Text(const std::string& name) {
        engine::GameObject* o = Find(name);
        return o && o->GetComponent<engine::Label>() ? o->GetComponent<engine::Label>()->text : "<none>";
    }
    // Presses a button as the pointer does, once its appearance is over.
    void Press(const std::string& name) {
        engine::GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->ActiveInHierarchy()) << name << " is hidden";
        if (auto* anim = o->GetComponent<UButtonAnimation>())
            for (int i = 0; i < 120 && !anim->IsInitialized(); ++i) Frames(1);
        o->GetComponent<engine::Button>()->onClick.Invoke();
    }
    // Presses and waits for the squash, so the action has run.
    void PressAndAct(const std::string& name) {
        Press(name);
        Frames(8);
    }
    int Rating() { return GameManager::PlayerAccount()->Rating().CurrentAmount(); }
    int Money() { return GameManager::PlayerAccount()->Money().CurrentAmount(); }
    bool Logged(const std::string& text) { return log_.Contains(text); }

    RecordingAnalytics analytics_;
    FakeAds* ads_ = nullptr;
    engine::RecordingUrlOpener* opener_ = nullptr;
    Player* player_ = nullptr;
};

}  // namespace results_test
