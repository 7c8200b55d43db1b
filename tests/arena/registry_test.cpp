/*
 * Checks the match-wide bookkeeping: ranking by power, the colours and names given to bots, the
 * player's kill and pickup counts, and who wins. Most tests start a stage without a danger zone,
 * place crowds of known power far apart so that they do not fight, and question the registry.
 * Others put the player beside a bot or damage a crowd directly, then step frames and look at the
 * counters and the stage. One test reads the game's own colour data instead of a stage.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "arena_fixture.h"
#include "content/level_builder.h"
#include "crowd/crowd_data_loader.h"
#include "engine/assets.h"
#include "frame/game_config.h"
#include "frame/game_config_loader.h"

namespace arena_test {
namespace {

class RegistryTest : public ArenaTest {};

// Members adding up to a power (5s, then 1s).
std::vector<int> Members(int power) {
    // For example, 9 becomes 5, 1, 1, 1, 1. Zero or less gives no members at all.
    std::vector<int> hps;
    for (; power >= 5; power -= 5) hps.push_back(5);
    for (; power > 0; --power) hps.push_back(1);
    return hps;
}

TEST_F(RegistryTest, SortIsStableByDescendingPowerAndPlaceCountsStrictlyStrongerBots) {
    struct Case {
        std::vector<int> bots;
        int playerPower;  // CurrentPower, the extra 1 included
        std::vector<int> sortedIndices;
        int place;
    };
    // The place counts from 0. With bots 9, 7, 4 and a player of 4, two bots are stronger and the
    // equal one is not counted, so the place is 2. In the first case the two bots with 9 keep
    // their spawn order, 1 before 2.
    const Case cases[] = {
        {{5, 9, 9}, 9, {1, 2, 0}, 0},  // an equal bot ranks behind the player
        {{9, 7, 4}, 4, {0, 1, 2}, 2},
        {{4, 3}, 2, {0, 1}, 2},  // weaker than all: the number of bots
        {{}, 5, {}, 0},
    };
    for (const Case& c : cases) {
        StartStage({.dangerZone = false});
        std::vector<Enemy*> bots;
        for (size_t i = 0; i < c.bots.size(); ++i)
            bots.push_back(SpawnBot({static_cast<float>(i) * 20 - 20, 0, 30}, Members(c.bots[i])));
        // The extra 1 is taken off because CurrentPower adds it back: a wanted 9 is built from
        // members worth 8.
        SpawnPlayer({0, 0, -30}, Members(c.playerPower - 1));
        Frames(1);
        std::vector<Enemy*> sorted = Registry().GetSortedEnemiesByPower();
        // The loop below indexes by these sizes, so a mismatch has to stop the test here.
        ASSERT_EQ(sorted.size(), c.sortedIndices.size());
        for (size_t i = 0; i < sorted.size(); ++i)
            EXPECT_EQ(sorted[i], bots[static_cast<size_t>(c.sortedIndices[i])]);
        EXPECT_EQ(Registry().GetPlayerPlace(), c.place);
    }
}

TEST_F(RegistryTest, DeadBotsArePrunedFromTheRankingWithoutWinning) {
    StartStage({.dangerZone = false});
    Enemy* a = SpawnBot({-20, 0, 20}, {5});
    SpawnBot({20, 0, 20}, {1});
    SpawnPlayer({0, 0, -20}, {1});
    Frames(1);
    a->CharactersInsideController()->Health().Damage(5);
    // No frame runs after the damage, so the ranking itself has to leave the dead bot out. The
    // other bot keeps the level open, and the highest number of bots stays 2.
    EXPECT_EQ(Registry().GetSortedEnemiesByPower().size(), 1u);
    EXPECT_FALSE(Stage().isLevelEnded());
    EXPECT_EQ(Registry().MaxEnemyAmount(), 2);
}

TEST_F(RegistryTest, BotColoursAreHandedOutOnceEachThenRed) {
    using C = ColorSchemeName;
    struct Case {
        C player;
        std::vector<C> expected;
    };
    // Nine colours less the player's own leave eight to hand out, and from the ninth call on the
    // answer is Red, even when the player is Red itself.
    const Case cases[] = {
        {C::Blue,
         {C::Brown, C::Green, C::GreenBlue, C::Orange, C::Purple, C::Red, C::Yellow, C::DarkBlue, C::Red,
          C::Red}},
        {C::Red,
         {C::Blue, C::Brown, C::Green, C::GreenBlue, C::Orange, C::Purple, C::Yellow, C::DarkBlue, C::Red,
          C::Red}},
    };
    for (const Case& c : cases) {
        StartStage({.dangerZone = false});
        Player* p = SpawnPlayer({}, {1});
        Frames(1);
        p->ChangeCharactersColor(c.player);
        // The list is built around the player's current colour, so it has to be made anew after
        // the change.
        Registry().InitEnemyColorList();
        std::vector<C> got;
        for (size_t i = 0; i < c.expected.size(); ++i) got.push_back(Registry().GetEnemyColorName());
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(RegistryTest, BotNamesAreUniqueInAMatchUntilTheListRunsOut) {
    // "Ann" is listed twice but may be given once, so three bots must use up all the names. Ten
    // seeds keep a lucky draw from passing.
    StageProgressManager::SetBotNamesText(std::make_shared<std::string>("Ann\nBob\nAnn\nCid"));
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Rng().Seed(seed);
        StartStage({.dangerZone = false});
        std::set<std::string> names;
        for (int i = 0; i < 3; ++i)
            names.insert(SpawnBot({static_cast<float>(i) * 10, 0, 30}, {1})->CharacterName());
        EXPECT_EQ(names, (std::set<std::string>{"Ann", "Bob", "Cid"})) << "seed " << seed;
        EXPECT_FALSE(SpawnBot({0, 0, -30}, {1})->CharacterName().empty()) << "then names repeat";
    }
}

TEST_F(RegistryTest, BotColoursCloseToThePlayersAreLeftOut) {
    // Works on a copy, so that the shared schemes keep their own Brown.
    auto schemes = std::make_shared<CharacterColorSchemeContainer>(*schemes_);
    schemes->characterColorSchemes[1].characterMaterial.color = {0.2f, 0.45f, 0.95f};  // Brown made blue
    schemes_ = schemes;
    StartStage({.dangerZone = false});
    Player* p = SpawnPlayer({}, {1});
    Frames(1);
    p->ChangeCharactersColor(ColorSchemeName::Blue);
    Registry().InitEnemyColorList();
    const auto& names = Registry().ColorSchemeNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), ColorSchemeName::Brown), 0);
    // The player's Blue and the altered Brown are gone from the nine schemes.
    EXPECT_EQ(names.size(), 7u);
}

TEST(ColorSchemesDataTest, AuthoredCrowdColoursAreAllFarApart) {
    engine::Assets assets(engine::Assets::Locate(THRONG_SOURCE_DATA_DIR));
    const auto config = LoadGameConfig(assets, &LoadLevelTemplate);  // the schemes the game reads
    // The next line dereferences this pointer, so a null must end the test.
    ASSERT_NE(config->additionalAssetsContainer.characterColorSchemeContainer, nullptr);
    const auto& all = config->additionalAssetsContainer.characterColorSchemeContainer->characterColorSchemes;
    ASSERT_EQ(all.size(), 9u);
    // Starting j at i + 1 compares each of the 36 pairs once and skips a colour against itself.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_GE(ColorDistance(all[i].characterMaterial.color, all[j].characterMaterial.color),
                      kMinCrowdColorDistance)
                << NameForLog(all[i].schemeName) << " vs " << NameForLog(all[j].schemeName);
}

TEST_F(RegistryTest, BotNamesAreTheResourceLinesEmptyOnesIncluded) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // The text is cut at line feeds alone, so n of them give n + 1 names. A carriage return stays
    // in its name, and a line feed at the end leaves an empty last one.
    const Case cases[] = {
        {"Ann\nBob", {"Ann", "Bob"}},
        {"Ann\nBob\n", {"Ann", "Bob", ""}},
        {"Ann\r\nBob", {"Ann\r", "Bob"}},
        {"\n", {"", ""}},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(StageProgressManager::SplitBotNames(&text), c.names) << c.text;
    }
}

TEST_F(RegistryTest, MissingOrEmptyBotNamesGiveTheFallbackNameWithOneWarning) {
    for (auto text : {std::shared_ptr<std::string>(), std::make_shared<std::string>("")}) {
        // Setting a text must also allow the warning again, because the second round expects one
        // of its own after the log is cleared.
        StageProgressManager::SetBotNamesText(text);
        log_.Clear();
        StartStage({.dangerZone = false});
        EXPECT_EQ(SpawnBot({10, 0, 10})->CharacterName(), "Bot");
        StartStage({.dangerZone = false});  // a second stage does not warn again
        EXPECT_EQ(SpawnBot({10, 0, 10})->CharacterName(), "Bot");
        EXPECT_EQ(log_.Warnings(),
                  (std::vector<std::string>{
                      "The \"bot_names\" resource is missing or empty: bots are called \"Bot\""}));
    }
}

TEST_F(RegistryTest, PlayerKillsAndPickupsAreCountedAndTheLastRemovalWins) {
    StartStage({.dangerZone = false});
    Player* p = SpawnPlayer({0, 0, 0}, {5, 5, 5, 5});  // 20 against 3
    Enemy* bot = SpawnBot({1, 0, 0}, {1, 1, 1});
    // Far from the fight, this bot keeps the level open after the first kill.
    Enemy* other = SpawnBot({30, 0, 30}, {1});
    std::vector<CharacterBase*> killed;
    Registry().OnKilledEnemyEvent().AddListener([&](CharacterBase* c) { killed.push_back(c); });
    Seconds(3);
    EXPECT_EQ(Registry().KilledEnemiesByPlayer(), 1);
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0], static_cast<CharacterBase*>(bot));
    // The beaten bot's 3 points end up with the player: 20 + 3 = 23. The pickup then makes it 27.
    EXPECT_EQ(Power(p), 23);
    EXPECT_FALSE(Stage().isLevelEnded());

    SpawnPickup(p->Position(), 4);
    Frames(2);
    EXPECT_EQ(Registry().AddedNeutralsToPlayer(), 4);
    EXPECT_EQ(Power(p), 27);

    // Direct damage has no killer, so the kill count stays at 1, yet removing the last bot wins
    // the level.
    other->CharactersInsideController()->Health().Damage(1);  // not by the player
    Frames(1);
    EXPECT_EQ(Registry().KilledEnemiesByPlayer(), 1);
    EXPECT_TRUE(Stage().isGameWin());
}

TEST_F(RegistryTest, AWinIsNotUndoneByTheLaterLossOfThePlayer) {
    StartStage({.dangerZone = false});
    Player* p = SpawnPlayer({}, {1});
    Enemy* bot = SpawnBot({30, 0, 30}, {1});
    Frames(1);
    // Both crowds fall between two frames, the bot first. The win is decided before the player's
    // loss and must stand; with the order turned round the level would be lost.
    bot->CharactersInsideController()->Health().Damage(1);
    p->CharactersInsideController()->Health().Damage(1);
    Frames(1);
    EXPECT_TRUE(Stage().isGameWin());
    EXPECT_FALSE(Stage().isGameFailure());
}

}  // namespace
}  // namespace arena_test
