/*
 * Checks how game events turn into played clips and vibration pulses, from the table file to the
 * installed backends. The player tests put a recording function in place of the sound output,
 * raise events and read the recorded list, moving time only through the step driver. The table
 * tests load both the real data directory and small files written to a temporary one, and expect
 * faults to be reported with the path of the faulty field. The last test does for the vibration
 * motor what the first ones do for sound.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/audio_source.h"
#include "engine/data_error.h"
#include "engine/haptics.h"
#include "engine/memory_storage.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "frame/audio_player.h"
#include "frame/sound_events.h"
#include "support/sound_event_names.h"
#include "support/temp_dir.h"

namespace frame_test {
namespace {

// A world with one AudioPlayer and a stand-in sound backend that records what it is asked to play.
class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Storage::Install(std::make_unique<engine::MemoryStorage>());
        // The function captures the fixture itself, so it has to be removed again before the
        // fixture goes away; TearDown does that.
        engine::AudioSource::SetPlayer(
            [this](const engine::AudioClip& clip, float volume) { played_.emplace_back(clip.name, volume); });
        world_ = std::make_unique<engine::World>();
        driver_ = std::make_unique<engine::FixedStepDriver>(*world_);
        engine::GameObject& o = world_->CreateObject("AudioPlayer");
        o.AddComponent<engine::AudioSource>();
        player_ = &o.AddComponent<AudioPlayer>();
        auto table = std::make_shared<SoundTable>();
        // Clip, volume and the shortest gap in seconds between two plays. Events not filled in
        // here keep an empty cue and stay silent.
        table->cues[static_cast<size_t>(SoundEvent::Kill)] = {"kill", 0.6f, 0.3f};
        // A gap of 0 means no limit: two Wins may follow each other without time passing.
        table->cues[static_cast<size_t>(SoundEvent::Win)] = {"win", 0.7f, 0};
        player_->sounds = table;
    }
    // The world goes first, so that its objects are torn down while the sound backend and the
    // storage are still in place.
    void TearDown() override {
        world_.reset();
        engine::AudioSource::SetPlayer(nullptr);
        engine::Storage::Close();
    }

    // One entry for each clip that reached the backend, with its volume, in order of playing.
    std::vector<std::pair<std::string, float>> played_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::FixedStepDriver> driver_;
    // Owned by its game object, so it is only valid while world_ lives.
    AudioPlayer* player_ = nullptr;
};

TEST_F(AudioPlayerTest, AnEventPlaysItsMappedClipAndNothingWhileMuted) {
    driver_->Frames(1);
    player_->PlayEvent(SoundEvent::Win);
    player_->PlayEvent(SoundEvent::Pickup);  // not mapped: silent
    ASSERT_EQ(played_.size(), 1u);
    EXPECT_EQ(played_[0].first, "win");
    EXPECT_FLOAT_EQ(played_[0].second, 0.7f);

    // Changed behind the player's back on purpose: the setting is read when a sound is due, not
    // remembered from the start.
    engine::Storage::Settings().SetInt(AudioPlayer::kSoundOnKey, 0);
    player_->PlayEvent(SoundEvent::Win);
    EXPECT_EQ(played_.size(), 1u) << "muted";
    engine::Storage::Settings().SetInt(AudioPlayer::kSoundOnKey, 1);
    player_->PlayEvent(SoundEvent::Win);
    EXPECT_EQ(played_.size(), 2u) << "the toggle counts at the next play";
}

TEST_F(AudioPlayerTest, AnEventWithAGapPlaysOncePerGapInRealTime) {
    driver_->Frames(1);
    // Game time now stands still, so a gap measured in scaled time would never end and the last
    // play would be missing.
    world_->Time().timeScale = 0;  // a paused match still clicks at its own pace
    player_->PlayEvent(SoundEvent::Kill);
    player_->PlayEvent(SoundEvent::Kill);
    EXPECT_EQ(played_.size(), 1u);
    driver_->Seconds(0.2);
    player_->PlayEvent(SoundEvent::Kill);
    EXPECT_EQ(played_.size(), 1u) << "0.2 s after, the gap is 0.3 s";
    // 0.2 + 0.15 = 0.35 s since the first play, which is past the gap of 0.3 s. The refused
    // attempt at 0.2 s must not have restarted it.
    driver_->Seconds(0.15);
    player_->PlayEvent(SoundEvent::Kill);
    EXPECT_EQ(played_.size(), 2u);
}

// As HapticsPlayer reads the table.
const HapticCue& Pulse(const SoundTable& table, SoundEvent e) {
    return table.pulses[static_cast<size_t>(e)];
}

TEST(SoundTableTest, EveryEventIsAuthoredAndAMissingOneIsNamed) {
    engine::Assets real(engine::Assets::Locate(THRONG_SOURCE_DATA_DIR));
    std::shared_ptr<const SoundTable> table = LoadSoundTable(real);
    for (size_t i = 0; i < kSoundEventCount; ++i) {
        EXPECT_FALSE(table->cues[i].clip.empty()) << test_support::kSoundEventNames[i];
        // Also ties the list of names to the enum: name i has to parse to event i.
        EXPECT_EQ(ParseSoundEvent(test_support::kSoundEventNames[i]), static_cast<SoundEvent>(i));
    }

    test_support::TempDir dir;
    // Only one event is present, so loading has to fail and name one that is absent.
    dir.Write(kAudioFile, R"({"events": {"pickup": {"clip": "pickup", "volume": 0.2}}})");
    try {
        LoadSoundTable(engine::Assets(dir.Path()));
        // Reached only when nothing was thrown. Other exception types are not caught here and fail
        // the test too.
        ADD_FAILURE() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), "data/audio.json: events.recruit: missing field");
    }
}

TEST(SoundTableTest, TheAuthoredPulsesAreShortAndAFaultyOneIsNamed) {
    engine::Assets real(engine::Assets::Locate(THRONG_SOURCE_DATA_DIR));
    std::shared_ptr<const SoundTable> table = LoadSoundTable(real);
    for (SoundEvent e :
         {SoundEvent::Kill, SoundEvent::MemberLost, SoundEvent::Win, SoundEvent::Lose, SoundEvent::Button}) {
        EXPECT_GT(Pulse(*table, e).milliseconds, 0) << test_support::SoundEventName(e);
        EXPECT_LE(Pulse(*table, e).milliseconds, 100) << test_support::SoundEventName(e);
    }
    EXPECT_GE(Pulse(*table, SoundEvent::MemberLost).minInterval, 0.2f) << "a fight must not buzz nonstop";
    EXPECT_EQ(Pulse(*table, SoundEvent::Pickup).milliseconds, 0) << "not felt";

    // A complete and valid events block, built by a lambda called on the spot, so that a failure
    // below can only come from the haptics part. The comma is put before each entry except the
    // first.
    const std::string events = R"("events": {)" + [] {
        std::string all;
        for (size_t i = 0; i < kSoundEventCount; ++i)
            all += std::string(i ? "," : "") + "\"" + test_support::kSoundEventNames[i] +
                   R"(": {"clip": "c", "volume": 0.5})";
        return all;
    }() + "}";
    struct Case {
        // Pasted straight after the events block, which is why each non-empty text begins with a
        // comma.
        const char* haptics;
        const char* error;  // the message's start
    };
    // Entries ending in ": " fix only the path of the field and leave the wording of the range
    // message open. Both 0 and 5000 must be refused, one below and one above the allowed range.
    const Case cases[] = {
        {"", "data/audio.json: haptics: missing field"},
        {R"(, "haptics": {"explode": {"milliseconds": 10}})",
         "data/audio.json: haptics.explode: unknown event"},
        {R"(, "haptics": {"kill": {"milliseconds": 0}})", "data/audio.json: haptics.kill.milliseconds: "},
        {R"(, "haptics": {"kill": {"milliseconds": 5000}})", "data/audio.json: haptics.kill.milliseconds: "},
        {R"(, "haptics": {"kill": {"milliseconds": 10, "minInterval": -1}})",
         "data/audio.json: haptics.kill.minInterval: "},
        {R"(, "haptics": {"kill": {"ms": 10}})", "data/audio.json: haptics.kill.milliseconds: missing field"},
    };
    for (const Case& c : cases) {
        test_support::TempDir dir;
        dir.Write(kAudioFile, "{" + events + c.haptics + "}");
        try {
            LoadSoundTable(engine::Assets(dir.Path()));
            ADD_FAILURE() << "loaded " << c.haptics;
        } catch (const engine::DataError& e) {
            // rfind with position 0 can match only at the beginning, so this tests for a prefix.
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
    test_support::TempDir dir;
    // The counterpart to the faults: one listed event is enough, since pulses are optional for
    // each event while sounds are not.
    dir.Write(kAudioFile, "{" + events + R"(, "haptics": {"win": {"milliseconds": 80}}})");
    EXPECT_EQ(Pulse(*LoadSoundTable(engine::Assets(dir.Path())), SoundEvent::Win).milliseconds, 80);
}

TEST(HapticsTest, PulsesReachTheInstalledMotorCutToTheLongestAndNoneWithoutOne) {
    auto motor = std::make_unique<engine::RecordingHaptics>();
    // Kept because ownership moves to the engine in the next line. It is read only while this
    // motor is still installed.
    engine::RecordingHaptics* recorded = motor.get();
    engine::InstallHaptics(std::move(motor));
    // 40 and 1 pass unchanged, 0 and -5 are dropped, and the last two are cut to the maximum,
    // which makes four pulses from six calls.
    for (int ms : {40, 0, -5, 1, engine::kMaxVibrationMs + 1, 2147483647}) engine::Vibrate(ms);
    EXPECT_EQ(recorded->pulses, (std::vector<int>{40, 1, engine::kMaxVibrationMs, engine::kMaxVibrationMs}));
    engine::InstallHaptics(nullptr);
    engine::Vibrate(40);  // no motor: dropped
}

}  // namespace
}  // namespace frame_test
