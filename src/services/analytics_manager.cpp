/*
 * Turns game moments into analytics events and passes them to one installed sink, using a network
 * name and a stage source held as file-level state. Progression and AdEvent send their kinds of
 * event and drop them while no sink is installed. Win and fail read the stage through
 * ReadStageFacts first, so the source must be set before a match ends for their counts to be real.
 * Start, win, fail and restart also write a log line, with or without a sink.
 */
#include "services/analytics_manager.h"

#include <climits>

#include "engine/log.h"

namespace Analytics {

namespace {

AnalyticsSdk* sdk = nullptr;
AnalyticsManager::StageFactsSource stageFacts;
// Empty until SetAdNetworkName is called; advertisement events sent before that carry an empty
// network name.
std::string adNetworkName;

// Counts come from the match; a count at INT_MAX must not wrap into a negative place or score.
int PlusOne(int v) { return v == INT_MAX ? INT_MAX : v + 1; }
// INT_MIN stays as it is, because subtracting one from it would be signed overflow, which is
// undefined.
int MinusOne(int v) { return v == INT_MIN ? INT_MIN : v - 1; }

std::string Part(const char* name, int value) { return name + std::to_string(value); }

void Progression(ProgressionStatus status, const std::vector<std::string>& parts, std::optional<int> score) {
    if (sdk) sdk->SendProgressionEvent(status, parts, score);
}

void AdEvent(AdAction action, AdType type, const std::string& placement) {
    if (sdk) sdk->SendAdEvent(action, type, adNetworkName, placement);
}

}  // namespace

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // label, the compiler can warn when a new enumerator is left out of the switch.
    return "unknown";
}

const char* ToString(AdAction action) {
    switch (action) {
        case AdAction::Show: return "show";
        case AdAction::RewardReceived: return "reward_received";
    }
    return "unknown";
}

const char* ToString(AdType type) {
    switch (type) {
        case AdType::Banner: return "banner";
        case AdType::Interstitial: return "interstitial";
        case AdType::RewardedVideo: return "rewarded_video";
    }
    return "unknown";
}

// Only the pointer is kept, so whoever owns the sink must install nullptr or another sink before
// destroying it.
void AnalyticsManager::Install(AnalyticsSdk* s) { sdk = s; }
AnalyticsSdk* AnalyticsManager::Sdk() { return sdk; }
void AnalyticsManager::SetStageFactsSource(StageFactsSource source) { stageFacts = std::move(source); }
void AnalyticsManager::SetAdNetworkName(std::string name) { adNetworkName = std::move(name); }

// An unset source and a source that returns nullopt are handled alike: both log an error and give
// default facts, so a win then reports Neutrals0 and no score.
StageFacts AnalyticsManager::ReadStageFacts() {
    std::optional<StageFacts> facts;
    if (stageFacts) facts = stageFacts();
    if (!facts) {
        // Still send the event: losing a win or a loss from the funnel is worse than a zero count.
        engine::Log::Error("analytics: no stage to read the match counts from; sending zeros!!!");
        return StageFacts{};
    }
    return *facts;
}

void AnalyticsManager::SendStartEvent(int level) {
    Progression(ProgressionStatus::Start, {Part("Level", level)}, std::nullopt);
    DebugLogEventsData("Start", level, std::nullopt);
}

void AnalyticsManager::SendWinEvent(int level) {
    StageFacts facts = ReadStageFacts();
    std::optional<int> score;
    // A power of 42 becomes score 41. When the character is gone the score stays empty instead of
    // turning into a number.
    if (facts.playerPower) score = MinusOne(*facts.playerPower);
    Progression(ProgressionStatus::Complete,
                {Part("Level", level), Part("Place", 1), Part("Neutrals", facts.addedNeutralsToPlayer)}, score);
    DebugLogEventsData("Win", level, score);
}

void AnalyticsManager::SendFailEvent(int level) {
    StageFacts facts = ReadStageFacts();
    // Enemies still in the match count as placed ahead of the player: with 3 left the part reads
    // Place4, with none left Place1.
    Progression(ProgressionStatus::Fail,
                {Part("Level", level), Part("Place", PlusOne(facts.currentEnemyAmount)),
                 Part("Neutrals", facts.addedNeutralsToPlayer)},
                std::nullopt);
    DebugLogEventsData("Fail", level, std::nullopt);
}

// A restart is written to the log only; the sink receives nothing for it.
void AnalyticsManager::SendRestartEvent(int level, std::optional<int> score) {
    DebugLogEventsData("Restart", level, score);
}

void AnalyticsManager::SendOnBannerAdShown() { AdEvent(AdAction::Show, AdType::Banner, "GameStart"); }

void AnalyticsManager::SendOnInterstitialAdShown(const std::string& placement) {
    AdEvent(AdAction::Show, AdType::Interstitial, placement);
}

void AnalyticsManager::SendOnRewardAdOffer(const std::string& placement) {
    engine::Log::Info("Reward offer: " + placement);
    AdEvent(AdAction::Show, AdType::RewardedVideo, placement);
}

void AnalyticsManager::SendOnRewardAdReceived(const std::string& placement) {
    AdEvent(AdAction::RewardReceived, AdType::RewardedVideo, placement);
}

void AnalyticsManager::SendOnRateUsEvent(int value) {
    if (sdk) sdk->SendDesignEvent("RateUs", static_cast<double>(value));
}

void AnalyticsManager::SendBuyEvent(const std::string& currency, const std::string& itemType) {
    // Both strings end up in the event name and no value is sent: item type "Skin" and currency
    // "Coins" give "Skin: Coins".
    if (sdk) sdk->SendDesignEvent(itemType + ": " + currency, std::nullopt);
}

void AnalyticsManager::DebugLogEventsData(const std::string& eventName, int level, std::optional<int> score) {
    std::string line = "Send" + eventName + "Event: Level " + std::to_string(level);
    line += score ? "; Score " + std::to_string(*score) : ";";
    engine::Log::Info(line);
}

}  // namespace Analytics
