/*
 * Fetches the stored events in one call before writing the first line, so a failed read leaves out
 * untouched.
 */
#include "app/dump_analytics.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "services/analytics_store.h"

int DumpAnalytics(const std::string& dataDir, std::ostream& out) {
    std::string error;
    auto events = Analytics::AnalyticsStore::ReadAll(dataDir, error);
    if (!events) {
        engine::Log::Error(error);
        return 1;
    }
    for (const Analytics::StoredEvent& e : *events) {
        nlohmann::ordered_json line = {
            {"id", e.id}, {"time", e.time}, {"session", e.session}, {"kind", e.kind}, {"fields", e.fields}};
        // Invalid UTF-8 is replaced here; with the default error handler dump would throw on it.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    return 0;
}
