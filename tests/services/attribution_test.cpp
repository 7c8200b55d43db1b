// Attribution: the form of the key, where it comes from, one warning without it, connects recorded,
// and the key never reaching the log or the analytics database.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "engine/log.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "services/analytics_store.h"
#include "services/attribution.h"
#include "services/services.h"
#include "support/temp_dir.h"

namespace {

// Well formed: 32 characters, all capital letters or digits. The bad keys below are made from it
// by one change each.
const std::string kKey = "Q7ZK4M2X9P1B8N3C6V5L0R2T4Y7U9W1E";  // made up for the test

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // A null value clears the variable. The name is kept as a bare pointer, so it must outlive
    // this object; the old value is copied, because changing the environment may invalidate what
    // getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty old_ means the variable was not set before, so it is removed again and not left
        // as an empty one.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AttributionTest, KeyForm) {
    struct Case {
        std::string key;
        bool ok;
    };
    // Each bad key breaks one rule: empty, 31 characters, 33, a small letter, a dash, a trailing
    // space.
    const Case cases[] = {
        {kKey, true},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", true},
        {"", false},
        {kKey.substr(1), false},
        {kKey + "A", false},
        {"q7ZK4M2X9P1B8N3C6V5L0R2T4Y7U9W1E", false},
        {"Q7ZK4M2X9P1B8N3C6V5L0R2T4Y7U9W1-", false},
        {"Q7ZK4M2X9P1B8N3C6V5L0R2T4Y7U9W1 ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Attribution::IsWellFormedKey(c.key), c.ok) << '"' << c.key << '"';
}

TEST(AttributionTest, KeyComesFromTheEnvironmentThenTheSettingsFile) {
    test_support::TempDir config;
    // Points the settings lookup at the temporary folder, so a key file of the user running the
    // tests plays no part.
    ScopedEnv xdg("XDG_CONFIG_HOME", config.Path().c_str());
    {
        // With the variable cleared, LoadKey has to turn to the file.
        ScopedEnv env(Attribution::kKeyVariable, nullptr);
        EXPECT_EQ(Attribution::LoadKey(), "");
        config.Write("throng/attribution.key", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\n");
        EXPECT_EQ(Attribution::KeyFilePath(), config / "throng/attribution.key");
        // The first call found nothing, so the file is read anew on each call. The newline at its
        // end is not part of the key.
        EXPECT_EQ(Attribution::LoadKey(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    }
    ScopedEnv env(Attribution::kKeyVariable, kKey.c_str());
    // The file still holds the other key, so this shows that the environment wins.
    EXPECT_EQ(Attribution::LoadKey(), kKey);
}

TEST(AttributionTest, WithoutAValidKeyOneWarningAndNothingElse) {
    for (const std::string& bad : {std::string(), std::string("lowercase-and-short"), kKey.substr(0, 31)}) {
        engine::LogCapture log;
        int recorded = 0;
        Attribution::LocalAttribution sdk([&](const std::string&, Attribution::StoreType) { ++recorded; });
        EXPECT_EQ(sdk.GetInstance(bad), nullptr);
        // The second refusal must be silent; the warning is given once per object.
        EXPECT_EQ(sdk.GetInstance(bad), nullptr);
        ASSERT_EQ(log.Warnings().size(), 1u);
        // Searching for an empty text always succeeds at position 0, so the check makes sense only
        // for the other two keys.
        if (!bad.empty()) {
            EXPECT_EQ(log.Warnings()[0].find(bad), std::string::npos);
        }
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(recorded, 0);
    }
}

TEST(AttributionTest, ConnectsAreRecordedFirstThenAsReconnects) {
    std::vector<std::string> actions;
    Attribution::LocalAttribution sdk([&](const std::string& action, Attribution::StoreType store) {
        EXPECT_EQ(store, Attribution::StoreType::GooglePlay);
        actions.push_back(action);
    });
    Attribution::AttributionInstance* instance = sdk.GetInstance(kKey);
    ASSERT_NE(instance, nullptr);
    instance->SetStoreType(Attribution::StoreType::GooglePlay);
    instance->Connect();
    // Asking again with the same key must reach the same connection state; otherwise this would be
    // recorded as a first connect.
    sdk.GetInstance(kKey)->Connect();
    sdk.GetInstance(kKey)->Connect();
    EXPECT_EQ(actions, (std::vector<std::string>{"connect", "reconnect", "reconnect"}));
}

// Through the process-wide set-up, as the game runs it: the key is in nothing the game writes.
TEST(AttributionTest, TheKeyNeverAppearsInTheLogOrTheDatabase) {
    test_support::TempDir data;
    test_support::TempDir config;
    ScopedEnv xdg("XDG_CONFIG_HOME", config.Path().c_str());
    ScopedEnv env(Attribution::kKeyVariable, kKey.c_str());
    engine::LogCapture log;
    {
        engine::World world;
        world.RegisterScene("A", [](engine::World&) {});
        world.LoadSceneImmediate("A");
        ServicesOptions options;
        // Sends the database to the temporary folder, where the checks below look for it.
        options.dataDir = data.Path();
        Services::Init(world, AdNetworkSettings{}, options);
        EXPECT_EQ(Attribution::ConfiguredKey(), kKey);
        Attribution::AttributionInstance* instance = Attribution::Sdk()->GetInstance(Attribution::ConfiguredKey());
        ASSERT_NE(instance, nullptr);
        instance->Connect();
        instance->Connect();
        engine::FixedStepDriver(world).Seconds(2);
        // Ends the services while the world they were set up with still exists, and before the
        // database is read.
        Services::Shutdown();
    }
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find(kKey), std::string::npos) << line.message;
    std::string error;
    auto events = Analytics::AnalyticsStore::ReadAll(data.Path(), error);
    ASSERT_TRUE(events);
    int connects = 0;
    for (const auto& e : *events)
        if (e.kind == "attribution") ++connects;
    // Both connects were recorded, so the search below runs over a database that attribution
    // really wrote to.
    EXPECT_EQ(connects, 2);
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        // Searches the raw bytes of each file, so the key would be found in whatever field it had
        // been stored.
        std::string bytes = data.Read(entry.path().filename().string());
        EXPECT_EQ(bytes.find(kKey), std::string::npos) << entry.path();
    }
}

}  // namespace
