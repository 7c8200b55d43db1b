// The analytics operations the game relies on. AnalyticsManager is the only caller; the local
// AnalyticsStore implements them today, and a real analytics SDK can take its place by implementing
// this interface.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Analytics {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Show, RewardReceived };
enum class AdType { Banner, Interstitial, RewardedVideo };

const char* ToString(ProgressionStatus status);
const char* ToString(AdAction action);
const char* ToString(AdType type);

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void Initialize() = 0;
    // One to three parts, most general first ("Level3", "Place1", "Neutrals12").
    virtual void SendProgressionEvent(ProgressionStatus status, const std::vector<std::string>& parts,
                                      std::optional<int> score) = 0;
    virtual void SendDesignEvent(const std::string& eventName, std::optional<double> value) = 0;
    virtual void SendAdEvent(AdAction action, AdType type, const std::string& networkName,
                             const std::string& placement) = 0;
};

}  // namespace Analytics
