// Install attribution: the operations the game relies on, a local stand-in, and where the key comes
// from.
//
// The key is a secret supplied with the build: THRONG_ATTRIBUTION_KEY, else the first line of
// $XDG_CONFIG_HOME/throng/attribution.key (~/.config/throng/attribution.key), never a file in the
// repository. It must be 32 upper-case letters and digits. It is never logged, printed, stored or
// shown: messages only say whether a usable key exists.
//
// LocalAttribution records each connect into the analytics database (kind "attribution", action
// "connect" the first time in a session, "reconnect" after that) without the key. Without a valid
// key it does nothing but log one warning per session.
#pragma once

#include <functional>
#include <string>

namespace Attribution {

inline constexpr const char* kKeyVariable = "THRONG_ATTRIBUTION_KEY";

enum class StoreType { GooglePlay };

class AttributionInstance {
public:
    virtual ~AttributionInstance() = default;
    virtual void SetStoreType(StoreType type) = 0;
    virtual void Connect() = 0;  // starts attribution, or resumes it
};

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    // The instance for `key`; null when the key cannot be used.
    virtual AttributionInstance* GetInstance(const std::string& key) = 0;
};

// 32 characters, each A-Z or 0-9.
bool IsWellFormedKey(const std::string& key);
// The configured key (environment first, then the settings file); empty when there is none.
std::string LoadKey();
// The settings file consulted after the environment.
std::string KeyFilePath();

// Where connects are recorded; fields never include the key.
using ConnectRecorder = std::function<void(const std::string& action, StoreType store)>;

class LocalAttribution final : public AttributionSdk, private AttributionInstance {
public:
    explicit LocalAttribution(ConnectRecorder recorder) : recorder_(std::move(recorder)) {}
    AttributionInstance* GetInstance(const std::string& key) override;

private:
    void SetStoreType(StoreType type) override { store_ = type; }
    void Connect() override;

    ConnectRecorder recorder_;
    StoreType store_ = StoreType::GooglePlay;
    int connects_ = 0;
    bool warned_ = false;
};

// Process-wide wiring (not owned) and the key EventsManager starts with.
void Install(AttributionSdk* sdk);
AttributionSdk* Sdk();
void SetConfiguredKey(std::string key);
const std::string& ConfiguredKey();

const char* ToString(StoreType type);

}  // namespace Attribution
