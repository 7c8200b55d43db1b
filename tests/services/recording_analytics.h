// An analytics SDK that keeps what it was sent, installed for the life of one test.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/analytics_manager.h"

struct RecordingAnalytics final : Analytics::AnalyticsSdk {
    struct Progression {
        Analytics::ProgressionStatus status;
        std::vector<std::string> parts;
        // Kept optional so that an event sent without a score differs from one with score 0.
        std::optional<int> score;
    };
    struct Design {
        std::string name;
        std::optional<double> value;
    };
    struct Ad {
        Analytics::AdAction action;
        Analytics::AdType type;
        std::string network;
        std::string placement;
    };

    // Hands out a raw pointer to this object, so it must exist before the scene that starts
    // analytics and must stay at one address.
    RecordingAnalytics() { Analytics::AnalyticsManager::Install(this); }
    // Uninstalls before the object goes, so no later event reaches a dead pointer, and drops the
    // facts source a test may have set, which would otherwise carry over to the next test.
    ~RecordingAnalytics() override {
        Analytics::AnalyticsManager::Install(nullptr);
        Analytics::AnalyticsManager::SetStageFactsSource(nullptr);
    }

    void Initialize() override { ++initialized; }
    void SendProgressionEvent(Analytics::ProgressionStatus status, const std::vector<std::string>& parts,
                              std::optional<int> score) override {
        progression.push_back({status, parts, score});
    }
    void SendDesignEvent(const std::string& name, std::optional<double> value) override {
        design.push_back({name, value});
    }
    void SendAdEvent(Analytics::AdAction action, Analytics::AdType type, const std::string& network,
                     const std::string& placement) override {
        ads.push_back({action, type, network, placement});
    }
    size_t EventCount() const { return progression.size() + design.size() + ads.size(); }

    // A count rather than a flag, so a second start shows.
    int initialized = 0;
    std::vector<Progression> progression;
    std::vector<Design> design;
    std::vector<Ad> ads;
};
