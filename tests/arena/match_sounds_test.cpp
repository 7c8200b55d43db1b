/*
 * Checks which match events play a clip and which pulse the phone's motor. Ready builds a small
 * match whose sound table is shared by the audio and the haptics player, starts gameplay and
 * empties the list of plays, so a test sees just what it causes itself. The tests then grow or
 * hurt the crowd, spawn a bot to fight, tap a button or end the level, and compare the recorded
 * lists in order. The haptics fixture runs the sound set-up first and then adds a recording motor.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "arena/match_sounds.h"
#include "arena_fixture.h"
#include "engine/audio_source.h"
#include "engine/haptics.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "support/sound_event_names.h"

namespace arena_test {
namespace {

// Every event mapped to a clip of its own name, no gaps; a stand-in backend records the plays.
class MatchSoundsTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        engine::AudioSource::SetPlayer(
            [this](const engine::AudioClip& clip, float) { played_.push_back(clip.name); });
    }
    void TearDown() override {
        // The installed lambda captures this, so it has to go before the fixture does.
        engine::AudioSource::SetPlayer(nullptr);
        ArenaTest::TearDown();
    }
    Player* Ready(std::vector<int> hps = {1, 1, 1}) {
        StartStage({.dangerZone = false});
        auto table = std::make_shared<SoundTable>();
        for (size_t i = 0; i < kSoundEventCount; ++i)
            table->cues[i] = {test_support::kSoundEventNames[i], 1, 0};
        // The pulse lengths all differ, so a recorded list tells which event made each entry; even
        // Win and Lose are one apart. The second number is the least gap in seconds between two
        // pulses of that event.
        table->pulses[static_cast<size_t>(SoundEvent::Kill)] = {40, 0};
        table->pulses[static_cast<size_t>(SoundEvent::MemberLost)] = {15, 0.25f};
        table->pulses[static_cast<size_t>(SoundEvent::Win)] = {80, 0};
        table->pulses[static_cast<size_t>(SoundEvent::Lose)] = {81, 0};
        table->pulses[static_cast<size_t>(SoundEvent::Button)] = {10, 0};
        GameManager::AudioPlayer()->sounds = table;
        GameManager::HapticsPlayer()->sounds = table;
        Player* p = SpawnPlayer({}, std::move(hps));
        World().CreateObject("MatchSounds").AddComponent<MatchSounds>();
        Frames(1);
        Stage().StartGameplay();
        // Drops what the set-up itself played. The motor's list is not cleared, so the set-up must
        // not cause a pulse.
        played_.clear();
        return p;
    }
    void Tap() {
        // The button is made on the first tap and found by its name afterwards, so repeated taps
        // hit one button.
        if (!World().FindByName("Button")) {
            engine::GameObject& b = World().CreateObject("Button");
            b.AddComponent<engine::Canvas>();
            engine::AddRect(b, {0, 0}, {1, 1});
            b.AddComponent<engine::Image>();
            b.AddComponent<engine::Button>();
        }
        // Press and release each get a frame of their own, at the same spot, to make one full
        // click.
        World().GetInput().PointerDown({10, 10});
        Frames(1);
        World().GetInput().PointerUp({10, 10});
        Frames(1);
    }
    std::vector<std::string> played_;
};

// The same events, felt: a recording motor stands in for the phone's.
class MatchHapticsTest : public MatchSoundsTest {
protected:
    void SetUp() override {
        MatchSoundsTest::SetUp();
        auto motor = std::make_unique<engine::RecordingHaptics>();
        // The raw pointer is taken before the move empties the unique_ptr. It is good only while
        // this motor stays installed, so nothing may read Pulses() after TearDown.
        motor_ = motor.get();
        engine::InstallHaptics(std::move(motor));
    }
    void TearDown() override {
        engine::InstallHaptics(nullptr);
        MatchSoundsTest::TearDown();
    }
    std::vector<int>& Pulses() { return motor_->pulses; }
    engine::RecordingHaptics* motor_ = nullptr;
};

TEST_F(MatchSoundsTest, ThePlayersCrowdIsHeard) {
    Player* p = Ready();
    CharactersInsideController* crowd = p->CharactersInsideController();
    // One neutral plays "pickup" and five at once play "recruit", so the clip depends on the size
    // of the gain.
    crowd->AddCharactersByNeutrals(1);
    crowd->AddCharactersByNeutrals(5);
    EXPECT_EQ(played_, (std::vector<std::string>{"pickup", "recruit"}));

    played_.clear();
    crowd->Health().Damage(1);
    EXPECT_EQ(played_, (std::vector<std::string>{"memberLost"}));

    // A fight to the kill: blows, the kill and the won level; the bot's own losses are not heard.
    played_.clear();
    // The crowd holds 3 + 1 + 5 - 1 = 8 points against the bot's 4, and the player is expected to
    // win without losing a member, so a single memberLost clip fails the test.
    SpawnBot({0, 0, 0.5f}, {1, 1, 1, 1});
    Seconds(8);
    // The counts below mean nothing unless the fight is over, hence the assert.
    ASSERT_EQ(Registry().CurrentEnemyAmount(), 0);
    auto count = [&](const char* clip) { return std::count(played_.begin(), played_.end(), clip); };
    EXPECT_GE(count("hit"), 1);
    EXPECT_EQ(count("kill"), 1);
    EXPECT_EQ(count("win"), 1);
    EXPECT_EQ(count("memberLost"), 0);
    EXPECT_EQ(count("lose"), 0);
}

TEST_F(MatchSoundsTest, ButtonsAreHeardAndMutingSilencesEverything) {
    Ready();
    Tap();
    EXPECT_EQ(played_, (std::vector<std::string>{"button"}));

    // The switch is written in the middle of the match and must work at the next event. A tap and
    // a lost level, which both play a clip when sound is on, then leave the list as it was.
    engine::Storage::Settings().SetInt(AudioPlayer::kSoundOnKey, 0);
    Tap();
    Stage().FailGame();
    EXPECT_EQ(played_, (std::vector<std::string>{"button"})) << "muted";
}

TEST_F(MatchSoundsTest, LosingIsHeard) {
    Ready();
    Stage().FailGame();
    EXPECT_EQ(played_, (std::vector<std::string>{"lose"}));
}

TEST_F(MatchHapticsTest, AKillAndTheWonLevelAreFeltButNotTheBotsLosses) {
    Player* p = Ready();
    p->CharactersInsideController()->AddCharactersByNeutrals(5);
    EXPECT_TRUE(Pulses().empty()) << "pickups are only heard";
    SpawnBot({0, 0, 0.5f}, {1, 1, 1, 1});
    // This bot is far off and stands still, so it outlives the fight and keeps the level open. The
    // kill's 40 therefore shows by itself before WinGame adds the 80.
    SpawnBot({0, 0, 35}, {1}, EnemyMovementLogic::LimitedMovement, [](Enemy& bot) { bot.movementSpeed = 0; });
    Seconds(8);
    ASSERT_EQ(Registry().CurrentEnemyAmount(), 1);
    EXPECT_EQ(Pulses(), (std::vector<int>{40}));
    Stage().WinGame();
    EXPECT_EQ(Pulses(), (std::vector<int>{40, 80}));
}

TEST_F(MatchHapticsTest, TheLastKillDoesNotCutTheWinShort) {
    Player* p = Ready();
    p->CharactersInsideController()->AddCharactersByNeutrals(5);
    // With no second bot, this one's fall is both the kill and the win, and the 40 seen in the
    // test above must be missing.
    SpawnBot({0, 0, 0.5f}, {1, 1, 1, 1});
    Seconds(8);
    ASSERT_EQ(Registry().CurrentEnemyAmount(), 0);
    // The level is won as the last bot falls, before its kill is reported in the same instant.
    EXPECT_EQ(Pulses(), (std::vector<int>{80}));
}

TEST_F(MatchHapticsTest, LossesInAFightPulseAtMostOncePerGap) {
    // Sixty members outlast the 32 losses below; an emptied crowd would fail the level and add the
    // Lose pulse.
    Player* p = Ready(std::vector<int>(60, 1));
    // A member lost every frame for half a second of 60 frames: pulses at 0 and 0.25 s only.
    for (int i = 0; i < 30; ++i) {
        p->CharactersInsideController()->Health().Damage(1);
        Frames(1);
    }
    EXPECT_EQ(Pulses(), (std::vector<int>{15, 15}));
    // The gap is real time: a frozen match keeps it too.
    engine::Time::SetTimeScale(0);
    Seconds(0.3);
    // Two losses in one instant: the first pulses and the second falls into its gap, so one 15 is
    // added.
    p->CharactersInsideController()->Health().Damage(1);
    p->CharactersInsideController()->Health().Damage(1);
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(Pulses(), (std::vector<int>{15, 15, 15}));
}

TEST_F(MatchHapticsTest, NothingIsFeltWhenSwitchedOffPausedOrInTheBackground) {
    Player* p = Ready(std::vector<int>(20, 1));
    Health& health = p->CharactersInsideController()->Health();
    // Waiting 0.3 s against a gap of 0.25 s means that a missing pulse here is due to the switch,
    // the pause or the background, not to the gap.
    auto hurtLater = [&] {
        Seconds(0.3);  // past the gap of the last pulse
        health.Damage(1);
    };
    engine::Storage::Settings().SetInt(HapticsPlayer::kVibrationOnKey, 0);
    hurtLater();
    Tap();
    EXPECT_TRUE(Pulses().empty()) << "switched off";
    engine::Storage::Settings().SetInt(HapticsPlayer::kVibrationOnKey, 1);
    hurtLater();
    EXPECT_EQ(Pulses(), (std::vector<int>{15})) << "back on at the next pulse";

    Stage().PauseGame(true);
    hurtLater();
    Tap();
    Stage().PauseGame(false);
    // The game pause is lifted first, so that the background state is tested by itself.
    World().SetApplicationPaused(true);
    hurtLater();
    World().SetApplicationPaused(false);
    EXPECT_EQ(Pulses(), (std::vector<int>{15})) << "paused, then in the background";

    // The tap adds 10, the loss 15 and the failed level 81; the button event after it must add
    // nothing.
    Tap();
    hurtLater();
    Stage().FailGame();
    GameManager::HapticsPlayer()->PlayEvent(SoundEvent::Button);  // would cut the loss's pulse short
    EXPECT_EQ(Pulses(), (std::vector<int>{15, 10, 15, 81}));
}

}  // namespace
}  // namespace arena_test
