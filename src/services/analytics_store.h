// AnalyticsStore: the local analytics sink. Every progression, design and advertisement event (and
// the attribution stand-in's connects) is appended to <dataDir>/analytics.db, a database of its own
// so the player's save stays small:
//   sessions(id INTEGER PRIMARY KEY AUTOINCREMENT, started TEXT)      one row per run of the game
//   events(id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT, session INTEGER, kind TEXT, fields TEXT)
// time is UTC ("2025-01-31T12:00:00.123Z"), kind is "progression", "design", "ad" or
// "attribution", fields a JSON object. WAL journal, one committed transaction per event, bound
// parameters only.
//
// Opening never fails: a damaged file is moved aside as analytics.db.damaged-<UTC timestamp> and a
// fresh one started; a file that cannot be opened at all leaves the session recording into memory.
// Each case is said once in the log, except in a data folder that cannot be written, which the save
// has already reported. A failed write is logged once per session and reported false.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/analytics_sdk.h"

namespace Analytics {

inline constexpr const char* kAnalyticsFileName = "analytics.db";

struct StoredEvent {
    int64_t id = 0;
    std::string time;
    int64_t session = 0;
    std::string kind;
    nlohmann::json fields;
};

class AnalyticsStore final : public AnalyticsSdk {
public:
    static std::unique_ptr<AnalyticsStore> Open(const std::string& dataDir);
    // Events kept in memory only (a replay playing: it must leave the player's files alone).
    static std::unique_ptr<AnalyticsStore> OpenInMemory();
    ~AnalyticsStore() override;
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    // AnalyticsSdk.
    void Initialize() override;
    void SendProgressionEvent(ProgressionStatus status, const std::vector<std::string>& parts,
                              std::optional<int> score) override;
    void SendDesignEvent(const std::string& eventName, std::optional<double> value) override;
    void SendAdEvent(AdAction action, AdType type, const std::string& networkName,
                     const std::string& placement) override;

    // Appends one event of `kind`; false when it could not be written.
    bool Record(const std::string& kind, const nlohmann::json& fields);

    bool IsPersistent() const;

    // Every event of <dataDir>/analytics.db in order, read without changing the file. Empty when
    // the file does not exist; nullopt (with the reason in `error`) when it cannot be read.
    static std::optional<std::vector<StoredEvent>> ReadAll(const std::string& dataDir, std::string& error);

    struct Impl;

private:
    explicit AnalyticsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace Analytics
