#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "arena/match_sounds.h"
#include "arena_fixture.h"
#include "engine/audio_source.h"
#include "engine/input.h"
#include "engine/ui.h"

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
        engine::AudioSource::SetPlayer(nullptr);
        ArenaTest::TearDown();
    }
    Player* Ready() {
        StartStage({.dangerZone = false});
        auto table = std::make_shared<SoundTable>();
        for (size_t i = 0; i < kSoundEventCount; ++i)
            table->cues[i] = {SoundEventKey(static_cast<SoundEvent>(i)), 1, 0};
        GameManager::AudioPlayer()->sounds = table;
        Player* p = SpawnPlayer({}, {1, 1, 1});
        World().CreateObject("MatchSounds").AddComponent<MatchSounds>();
        Frames(1);
        Stage().StartGameplay();
        played_.clear();
        return p;
    }
    std::vector<std::string> played_;
};

TEST_F(MatchSoundsTest, ThePlayersCrowdIsHeard) {
    Player* p = Ready();
    CharactersInsideController* crowd = p->CharactersInsideController();
    crowd->AddCharactersByNeutrals(1);
    crowd->AddCharactersByNeutrals(5);
    EXPECT_EQ(played_, (std::vector<std::string>{"pickup", "recruit"}));

    played_.clear();
    crowd->Health().Damage(1);
    EXPECT_EQ(played_, (std::vector<std::string>{"memberLost"}));

    // A fight to the kill: blows, the kill and the won level; the bot's own losses are not heard.
    played_.clear();
    SpawnBot({0, 0, 0.5f}, {1, 1, 1, 1});
    Seconds(8);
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
    engine::GameObject& b = World().CreateObject("Button");
    b.AddComponent<engine::Canvas>();
    engine::AddRect(b, {0, 0}, {1, 1});
    b.AddComponent<engine::Image>();
    b.AddComponent<engine::Button>();
    auto tap = [&] {
        World().GetInput().PointerDown({10, 10});
        Frames(1);
        World().GetInput().PointerUp({10, 10});
        Frames(1);
    };
    tap();
    EXPECT_EQ(played_, (std::vector<std::string>{"button"}));

    engine::Storage::Settings().SetInt(AudioPlayer::kSoundOnKey, 0);
    tap();
    Stage().FailGame();
    EXPECT_EQ(played_, (std::vector<std::string>{"button"})) << "muted";
}

TEST_F(MatchSoundsTest, LosingIsHeard) {
    Ready();
    Stage().FailGame();
    EXPECT_EQ(played_, (std::vector<std::string>{"lose"}));
}

}  // namespace
}  // namespace arena_test
