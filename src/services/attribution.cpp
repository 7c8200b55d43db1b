/*
 * Finds the attribution key and hands out the local instance only when that key is well formed.
 * LoadKey just returns what it finds; the key reaches ConfiguredKey only through SetConfiguredKey.
 * The installed sink is a plain pointer that this code does not own.
 */
#include "services/attribution.h"

#include <cstdlib>
#include <fstream>

#include "engine/log.h"

namespace Attribution {

namespace {

AttributionSdk* installed = nullptr;
std::string configuredKey;

std::string Trim(std::string s) {
    const char* space = " \t\r\n";
    size_t b = s.find_first_not_of(space);
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(space);
    return s.substr(b, e - b + 1);
}

}  // namespace

bool IsWellFormedKey(const std::string& key) {
    if (key.size() != 32) return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// An empty variable counts as unset. With neither variable usable the path is empty, and LoadKey
// then reports no key.
std::string KeyFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::string(config) + "/throng/attribution.key";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/throng/attribution.key";
    return {};
}

std::string LoadKey() {
    // A non-empty variable ends the search, even if trimming leaves nothing of it; the file is not
    // read in that case.
    if (const char* env = std::getenv(kKeyVariable); env && *env) return Trim(env);
    std::string path = KeyFilePath();
    if (path.empty()) return {};
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    return Trim(line);
}

AttributionInstance* LocalAttribution::GetInstance(const std::string& key) {
    // The key is checked for form only and is not stored.
    if (IsWellFormedKey(key)) return this;
    if (!warned_) {
        warned_ = true;
        // Says where a key is looked for, never what was found there.
        engine::Log::Warning(std::string("attribution is off: no key of 32 upper-case letters and digits in ") +
                             kKeyVariable + " or " + KeyFilePath());
    }
    return nullptr;
}

void LocalAttribution::Connect() {
    const char* action = connects_ == 0 ? "connect" : "reconnect";
    // Only zero or non-zero matters for the action above, so the count can stop at a cap instead
    // of growing towards overflow.
    if (connects_ < 1000000) ++connects_;
    if (recorder_) recorder_(action, store_);
}

void Install(AttributionSdk* sdk) { installed = sdk; }
AttributionSdk* Sdk() { return installed; }
void SetConfiguredKey(std::string key) { configuredKey = std::move(key); }
const std::string& ConfiguredKey() { return configuredKey; }

const char* ToString(StoreType type) {
    switch (type) {
        case StoreType::GooglePlay: return "google_play";
    }
    return "unknown";
}

}  // namespace Attribution
