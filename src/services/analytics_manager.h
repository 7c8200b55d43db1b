// AnalyticsManager: turns game moments into analytics events, and writes a debug line to the log for
// each progression moment ("SendWinEvent: Level 3; Score 41", "SendRestartEvent: Level 3;").
//
// The events go to the installed AnalyticsSdk (none installed: they are dropped, the debug lines are
// still written). The counts a win or a loss reports come from the stage-facts source, which
// EventsManager installs for its stage; tests install their own.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "services/analytics_sdk.h"

namespace Analytics {

struct StageFacts {
    int addedNeutralsToPlayer = 0;
    int currentEnemyAmount = 0;        // enemies still registered in the match
    std::optional<int> playerPower;    // empty when the player's character is gone
};

class AnalyticsManager {
public:
    using StageFactsSource = std::function<std::optional<StageFacts>()>;

    // Process-wide wiring; not owned.
    static void Install(AnalyticsSdk* sdk);
    static AnalyticsSdk* Sdk();
    // The stage whose counts win and fail events report; an empty source detaches.
    static void SetStageFactsSource(StageFactsSource source);
    // The ad network's short name, reported with every advertisement event.
    static void SetAdNetworkName(std::string name);

    static void SendStartEvent(int level);
    static void SendWinEvent(int level);
    static void SendFailEvent(int level);
    static void SendRestartEvent(int level, std::optional<int> score = std::nullopt);
    static void SendOnBannerAdShown();
    static void SendOnInterstitialAdShown(const std::string& placement);
    static void SendOnRewardAdOffer(const std::string& placement);
    static void SendOnRewardAdReceived(const std::string& placement);
    static void SendOnRateUsEvent(int value);
    static void SendBuyEvent(const std::string& currency, const std::string& itemType);

private:
    static void DebugLogEventsData(const std::string& eventName, int level, std::optional<int> score);
    static StageFacts ReadStageFacts();
};

}  // namespace Analytics
