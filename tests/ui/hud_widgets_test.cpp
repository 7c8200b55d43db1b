// The gameplay widgets of the HUD on a live stage: the leaderboard against the registry's ranking,
// the kill counter and its two animations, and the money and rating counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/arena_fixture.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "ui/hud/hud_widgets_builder.h"
#include "ui/hud/u_currency_text.h"
#include "ui/hud/u_game_leaderboard.h"
#include "ui/hud/u_game_leaderboard_section.h"
#include "ui/hud/u_kill_counter.h"

namespace {

// Runs the gameplay HUD widgets on a live test stage. The tests start a stage, spawn crowds of
// chosen power where ranking matters, build the HUD and then read labels, row positions and
// animation state. Changed ranks reach the leaderboard only at its periodic refresh, so tests wait
// through Refresh or Seconds before looking. Kill and currency labels are read straight after the
// change, with no frame in between. Kills are simulated by invoking the player's event, and
// currencies are changed on the player's account.
class HudWidgetsTest : public arena_test::ArenaTest {
protected:
    // A screen canvas whose gameplay panel gets the widgets, built the way the main scene builds its
    // HUD: the widgets' template is instantiated while the canvas' own template is being built.
    // With `hidden` the panel waits inactive, as the gameplay panel does before gameplay starts.
    void BuildHud(bool hidden = false) {
        engine::Template hud("HUD", [this, hidden](engine::GameObject& canvas) {
            canvas.AddComponent<engine::Canvas>();
            engine::AddRect(canvas, {0, 0}, {1, 1});
            engine::GameObject& gameplay = World().CreateObject("Gameplay", &canvas.GetTransform());
            engine::AddRect(gameplay, {0, 0}, {1, 1});
            BuildGameplayHudWidgets(World(), gameplay.GetTransform());
            // Done after the widgets are built but still inside the template, so the panel is
            // already inactive when BuildHud returns.
            if (hidden) gameplay.SetActive(false);
        });
        World().Instantiate(hud);
    }
    engine::GameObject* Find(const char* name) { return World().FindByName(name); }
    // Null when the HUD was built without a leaderboard. RowOf, ShownRows and ExpectRow use the
    // result unchecked, so they need a HUD that has one.
    UGameLeaderboard* Board() {
        engine::GameObject* o = Find("GameLeaderboard");
        return o ? o->GetComponent<UGameLeaderboard>() : nullptr;
    }
    UKillCounter& Counter() { return *Find("KillCounter")->GetComponent<UKillCounter>(); }
    std::string Text(const char* name) { return Find(name)->GetComponent<engine::Label>()->text; }
    // Reads the row's own flag, not that of its parents, so it says nothing about whether the
    // panel above is visible.
    static bool Shown(const UGameLeaderboardSection& row) { return row.rootObj->ActiveSelf(); }
    static std::string RowLabel(const UGameLeaderboardSection& row) { return row.characterText->text; }
    static engine::Vector2 RowPosition(const UGameLeaderboardSection& row) {
        return row.RectTransform()->anchoredPosition;
    }
    // The shown row of this character, or null.
    UGameLeaderboardSection* RowOf(const CharacterBase* c) {
        // The first match wins, so a character standing in two rows would go unnoticed here. Tests
        // compare ShownRows with the expected count to catch that.
        for (auto& ref : Board()->uSections)
            if (ref->CurrentCharacter() == c && Shown(*ref)) return ref.Get();
        return nullptr;
    }
    int ShownRows() {
        int n = 0;
        for (auto& ref : Board()->uSections) n += Shown(*ref) ? 1 : 0;
        return n;
    }
    // A crowd of one member grown to `power`.
    template <class C>
    static C* WithPower(C* c, int power) {
        // Adds only the difference: a crowd of 1 asked for 50 gets 49 more. A crowd already above
        // the target is not shrunk, and the check below then fails.
        if (power > c->CurrentPower())
            c->CharactersInsideController()->AddCharacters(power - c->CurrentPower());
        EXPECT_EQ(c->CurrentPower(), power);
        return c;
    }
    Player* SpawnPlayerWithPower(int power) { return WithPower(SpawnPlayer({0, 0, -25}), power); }
    Enemy* SpawnBotWithPower(engine::Vector3 position, int power) {
        return WithPower(SpawnBot(position), power);
    }
    // Bots spread over the arena, far enough apart that no two crowds meet.
    std::vector<Enemy*> SpawnBots(const std::vector<int>& powers) {
        // Bots stand in a line at z 25, 15 units apart from x -30, so five of them take -30, -15,
        // 0, 15 and 30. The player spawns across the arena at z -25.
        std::vector<Enemy*> bots;
        for (size_t i = 0; i < powers.size(); ++i)
            bots.push_back(SpawnBotWithPower({-30.0f + 15.0f * static_cast<float>(i), 0, 25}, powers[i]));
        return bots;
    }
    // The slot counts positions in the panel from 0, while the place is the rank printed in the
    // label from 1. They part ways for a player below the leaders, who can be sixth in slot 3. The
    // ASSERT leaves only this helper, so the calling test carries on after a missing row.
    void ExpectRow(const CharacterBase* c, int slot, int place) {
        UGameLeaderboardSection* row = RowOf(c);
        ASSERT_NE(row, nullptr) << c->CharacterName() << " has no row";
        EXPECT_EQ(RowLabel(*row), "#" + std::to_string(place) + " " + c->CharacterName());
        EXPECT_EQ(RowPosition(*row), Board()->SectionPositions()[slot]) << c->CharacterName();
    }
    // One and a half periods hold at least one refresh, wherever in its period the table stands
    // when the wait begins.
    void Refresh() { Seconds(UGameLeaderboard::kRefreshSeconds * 1.5); }
};

// ---- leaderboard ----

struct Standing {
    // Becomes part of the test's name, so googletest needs it unique and made of letters, digits
    // and underscores.
    const char* name;
    int playerPower;
    std::vector<int> botPowers;
    struct Row {
        int who;  // -1: the player, else the bot's index in botPowers
        int slot;
        int place;
    };
    // Must be complete, because its size is compared with the number of rows on show.
    std::vector<Row> rows;  // every row that is shown
};

// What ctest shows for a case: its name, not the struct's raw bytes (which hold pointers).
void PrintTo(const Standing& s, std::ostream* os) {
    *os << s.name;
}

class LeaderboardStandingTest : public HudWidgetsTest, public ::testing::WithParamInterface<Standing> {};

TEST_P(LeaderboardStandingTest, ShowsTheLeadersAndThePlayerAtTheirPlaces) {
    const Standing& s = GetParam();
    StartStage();
    Player* player = SpawnPlayerWithPower(s.playerPower);
    std::vector<Enemy*> bots = SpawnBots(s.botPowers);
    BuildHud();
    // One frame is enough for the first ranking, since the crowds were spawned before the HUD was
    // built.
    Frames(1);
    ASSERT_NE(Board(), nullptr);

    // ExpectRow looks only at the characters it is given, so an extra row would show up only in
    // this count.
    EXPECT_EQ(ShownRows(), static_cast<int>(s.rows.size()));
    for (const Standing::Row& r : s.rows) {
        const CharacterBase* c =
            r.who < 0 ? static_cast<CharacterBase*>(player) : bots[static_cast<size_t>(r.who)];
        ExpectRow(c, r.slot, r.place);
    }
    // Holds in every standing, also when the player leads and this row stands in slot 0.
    EXPECT_EQ(Board()->PlayerSection()->CurrentCharacter(), player);  // the last row is the player's
}

// In PlayerSixth the bots of 60, 50 and 40 fill slots 0 to 2, those of 30 and 20 get no row, and
// the player's 10 is shown in slot 3 as #6. In EqualPowerBotBelowPlayer both have 30, and the tie
// puts the player second and the bot third.
INSTANTIATE_TEST_SUITE_P(
    Standings, LeaderboardStandingTest,
    ::testing::Values(
        Standing{"PlayerStrongestOfSix", 100, {50, 40, 30, 20, 10}, {{-1, 0, 1}, {0, 1, 2}, {1, 2, 3}}},
        Standing{"PlayerSixth", 10, {60, 50, 40, 30, 20}, {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {-1, 3, 6}}},
        Standing{"PlayerFourth", 35, {60, 50, 40, 30}, {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {-1, 3, 4}}},
        Standing{"EqualPowerBotBelowPlayer", 30, {50, 30, 20}, {{0, 0, 1}, {-1, 1, 2}, {1, 2, 3}}},
        Standing{"PlayerThirdIsInTheTopThree", 30, {50, 40, 20}, {{0, 0, 1}, {1, 1, 2}, {-1, 2, 3}}},
        Standing{"OneBotLeft", 10, {50}, {{0, 0, 1}, {-1, 1, 2}}}),
    [](const ::testing::TestParamInfo<Standing>& info) { return std::string(info.param.name); });

TEST_F(HudWidgetsTest, TwoBotsEnteringTheTopTogetherTakeDifferentRows) {
    StartStage();
    Player* player = SpawnPlayerWithPower(100);
    SpawnBots({10});
    BuildHud();
    Frames(1);
    ASSERT_EQ(ShownRows(), 2);

    // Both enter between the same two refreshes, so a single update has to find a row for each of
    // them.
    Enemy* b = SpawnBotWithPower({10, 0, 10}, 50);
    Enemy* c = SpawnBotWithPower({-10, 0, 10}, 40);
    Refresh();
    ExpectRow(player, 0, 1);
    ExpectRow(b, 1, 2);
    ExpectRow(c, 2, 3);
    EXPECT_NE(RowOf(b), RowOf(c));
    // The ranking is now 100, 50, 40, 10. The bot of 10 is fourth and loses its row, and the
    // player's row is already among the top three, so three rows remain rather than four.
    EXPECT_EQ(ShownRows(), 3);
}

TEST_F(HudWidgetsTest, ALeaderThatChangesPlaceKeepsItsRowJumpsThereAndFadesIn) {
    StartStage();
    SpawnPlayerWithPower(5);
    std::vector<Enemy*> bots = SpawnBots({50, 40, 30});
    BuildHud();
    Frames(1);
    UGameLeaderboardSection* rowOfSecond = RowOf(bots[1]);
    ASSERT_NE(rowOfSecond, nullptr);
    // A copy of the slot positions, taken before the ranks change, to compare the moved row
    // against.
    const std::vector<engine::Vector2> slots(Board()->SectionPositions().begin(),
                                             Board()->SectionPositions().end());
    ASSERT_EQ(RowPosition(*rowOfSecond), slots[1]);
    EXPECT_EQ(rowOfSecond->Opacity(), 1.0f);

    bots[1]->CharactersInsideController()->AddCharacters(20);  // 60: now the strongest
    Refresh();
    EXPECT_EQ(RowOf(bots[1]), rowOfSecond);
    EXPECT_EQ(RowLabel(*rowOfSecond), "#1 " + bots[1]->CharacterName());
    EXPECT_EQ(RowPosition(*rowOfSecond), slots[0]);
    // This relies on the fade lasting longer than what remains of the Refresh wait once the row
    // has jumped.
    EXPECT_LT(rowOfSecond->Opacity(), 1.0f);  // fading in, not there yet
    EXPECT_LT(rowOfSecond->characterText->color.a, 1.0f);
    ExpectRow(bots[0], 1, 2);

    // Refreshes during the fade leave it running: the row is already at its slot. A pause does
    // not hold the fade halfway.
    World().Time().timeScale = 0;
    // With the time scale at zero the fade can finish only if it runs on unscaled time.
    Seconds(rowOfSecond->changingPositionDuration);
    World().Time().timeScale = 1;
    EXPECT_EQ(rowOfSecond->Opacity(), 1.0f);
    EXPECT_EQ(rowOfSecond->characterText->color.a, 1.0f);
    // The fade has to end at the backdrop's own alpha, not at 1 like the text.
    EXPECT_FLOAT_EQ(rowOfSecond->background->color.a, 0.6f);  // back to the authored backdrop
    ExpectRow(bots[0], 1, 2);
    ExpectRow(bots[2], 2, 3);
}

// Ranks that keep changing (swaps, a climb from below the table, a bot leaving, the player moving
// through the table): in no frame do two shown rows cover each other.
TEST_F(HudWidgetsTest, RowsNeverOverlapWhileTheRanksChange) {
    StartStage();
    Player* player = SpawnPlayerWithPower(25);
    std::vector<Enemy*> bots = SpawnBots({50, 40, 30, 20, 10});
    BuildHud();
    Frames(1);

    struct Change {
        int frame;
        int who;  // -1: the player, else a bot's index
        int add;  // members added; 0 removes the bot
    };
    // The first two entries lift bot 1 from 40 to 55, past bot 0's 50, and remove bot 0 one frame
    // later. No later entry may name bot 0, since it would act on a destroyed bot.
    const Change script[] = {
        {10, 1, 15}, {11, 0, 0},  {30, 4, 60},   {33, 2, 45},  {50, -1, 60}, {52, 3, 100},
        {70, 2, 40}, {71, 4, 40}, {90, -1, 200}, {91, 1, 200}, {93, 3, 50},
    };
    // The comparisons are strict, so rows that merely touch do not count as overlapping: one
    // ending at y 50 and the next starting there pass.
    auto intersect = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    int moves = 0;
    std::vector<engine::Vector2> last(UGameLeaderboard::kRowCount);
    // Frame 1 has already run above. The last change comes at frame 93, which leaves 66 frames for
    // the final refresh and fades before the opacity check after the loop.
    for (int frame = 2; frame < 160; ++frame) {
        for (const Change& c : script) {
            if (c.frame != frame) continue;
            CharacterBase* who =
                c.who < 0 ? static_cast<CharacterBase*>(player) : bots[static_cast<size_t>(c.who)];
            if (c.add == 0) {
                who->DestroyThis();
            } else {
                who->CharactersInsideController()->AddCharacters(c.add);
            }
        }
        // The step comes after the script's changes, so the rows are measured in the very frame
        // that first sees them.
        Frames(1);
        std::vector<engine::Rect> shown;
        for (int i = 0; i < UGameLeaderboard::kRowCount; ++i) {
            UGameLeaderboardSection& row = *Board()->uSections[static_cast<size_t>(i)];
            if (RowPosition(row) != last[static_cast<size_t>(i)]) ++moves;
            last[static_cast<size_t>(i)] = RowPosition(row);
            if (Shown(row)) shown.push_back(row.RectTransform()->ScreenRect());
        }
        // Compares each pair once. The numbers in the message index the shown rows of this frame,
        // not uSections, since hidden rows were left out.
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b)
                ASSERT_FALSE(intersect(shown[a], shown[b]))
                    << "rows " << a << " and " << b << " at frame " << frame;
    }
    EXPECT_GE(moves, 10);  // the script did move rows around
    for (auto& ref : Board()->uSections) {
        if (!Shown(*ref)) continue;
        EXPECT_EQ(ref->Opacity(), 1.0f);
    }
    // The player ends at 25 + 60 + 200 = 285, ahead of bot 1 with 40 + 15 + 200 = 255.
    ExpectRow(player, 0, 1);
}

TEST_F(HudWidgetsTest, AHiddenRowShownAgainStandsAtItsSlotAtOnce) {
    StartStage();
    SpawnPlayerWithPower(100);
    SpawnBots({10});
    BuildHud();
    Frames(1);
    ASSERT_EQ(ShownRows(), 2);

    // Ranks between the player's 100 and the other bot's 10, so it enters in the middle of the
    // table instead of at its end.
    Enemy* newcomer = SpawnBotWithPower({10, 0, 10}, 50);
    Refresh();
    ExpectRow(newcomer, 1, 2);  // no slide from wherever the hidden row stood
}

TEST_F(HudWidgetsTest, ARemovedBotLeavesTheTableAndItsRowIsReused) {
    StartStage();
    Player* player = SpawnPlayerWithPower(5);
    std::vector<Enemy*> bots = SpawnBots({50, 40, 30, 20});
    BuildHud();
    Frames(1);
    // With 20 this bot is fourth: ahead of the player's 5, yet outside the three leaders, so it
    // has no row.
    ASSERT_EQ(RowOf(bots[3]), nullptr);

    bots[0]->DestroyThis();
    Refresh();
    Seconds(0.6);  // the moved rows finish fading in
    // Only the pointer's value is compared with the rows' characters; the destroyed bot is not
    // dereferenced.
    EXPECT_EQ(RowOf(bots[0]), nullptr);
    ExpectRow(bots[1], 0, 1);
    ExpectRow(bots[2], 1, 2);
    ExpectRow(bots[3], 2, 3);
    // The player rises from fifth to fourth but stays in slot 3, so only the label changes.
    ExpectRow(player, 3, 4);
}

TEST_F(HudWidgetsTest, TheTableFreezesWhenTheLevelEnds) {
    StartStage();
    Player* player = SpawnPlayerWithPower(5);
    std::vector<Enemy*> bots = SpawnBots({50, 40, 30});
    BuildHud();
    Frames(1);
    Stage().StartGameplay();
    Stage().FailGame();

    // The bot grows to 130 and the player to 505. A table still refreshing would put them second
    // and first, instead of the third and fourth places expected below.
    bots[2]->CharactersInsideController()->AddCharacters(100);
    player->CharactersInsideController()->AddCharacters(500);
    Seconds(1);
    ExpectRow(bots[0], 0, 1);
    ExpectRow(bots[1], 1, 2);
    ExpectRow(bots[2], 2, 3);
    ExpectRow(player, 3, 4);
}

TEST_F(HudWidgetsTest, ASectionWithoutTheLeaderboardHasNoPanel) {
    StartStage({}, {80, 80}, {}, [](GameConfig& config) {
        // Changed through the config hook, ahead of BuildHud, because the flag decides whether the
        // panel is built at all.
        config.levelContainerAsset->levelSectionsContainers[0]->IsEnabledGameLeaderboard = false;
    });
    SpawnPlayerWithPower(5);
    SpawnBots({50});
    BuildHud();
    Frames(2);
    // FindByName also returns inactive objects, as the hidden panel test further down relies on,
    // so null means the panel was never created rather than hidden.
    EXPECT_EQ(Find("GameLeaderboard"), nullptr);
    EXPECT_EQ(Find("LeaderboardRow0"), nullptr);
    EXPECT_NE(Find("KillCounter"), nullptr);  // the other widgets stay
}

// ---- kill counter ----

TEST_F(HudWidgetsTest, AKillCountsAndAnnouncesTheKilledCrowd) {
    StartStage();
    Player* player = SpawnPlayerWithPower(5);
    std::vector<Enemy*> bots = SpawnBots({3});
    BuildHud();
    Frames(1);
    EXPECT_EQ(Text("KillCount"), "<sprite=300>0");
    EXPECT_EQ(Find("Nice")->GetTransform().LocalScale(), (engine::Vector3{0, 0, 0}));
    auto* announcer = Find("KilledAnnouncer")->GetComponent<engine::RectTransform>();
    // Minus its own width, the resting place off the screen that the announcer must also return to
    // after the kill.
    const float hiddenX = -announcer->Size().x;
    EXPECT_EQ(announcer->anchoredPosition.x, hiddenX);
    EXPECT_FALSE(Counter().NiceSequence().IsPlaying());
    EXPECT_FALSE(Counter().KilledTextSequence().IsPlaying());

    // Raises the event directly, so no fight is needed and the bot is still alive to give its
    // name.
    player->OnKilledEnemyEvent()->Invoke(bots[0]);
    EXPECT_EQ(Text("KillCount"), "<sprite=300>1");
    EXPECT_EQ(Text("KilledText"), bots[0]->CharacterName() + " destroyed!");
    Seconds(0.45);  // both in their hold
    EXPECT_EQ(Find("Nice")->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(announcer->anchoredPosition.x, UKillCounter::kAnnouncerShownX);
    Seconds(2);  // both back where they started, ready for the next kill
    EXPECT_EQ(Find("Nice")->GetTransform().LocalScale(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(announcer->anchoredPosition.x, hiddenX);
    // Finished sequences must stay active rather than be discarded, because the next kill plays
    // them again.
    EXPECT_TRUE(Counter().NiceSequence().IsActive());
    EXPECT_TRUE(Counter().KilledTextSequence().IsActive());
}

TEST_F(HudWidgetsTest, ASecondKillDuringTheAnimationsStartsBothOver) {
    StartStage();
    Player* player = SpawnPlayerWithPower(5);
    std::vector<Enemy*> bots = SpawnBots({3, 3, 3, 3});
    BuildHud();
    Frames(1);
    Enemy* first = bots[0];
    Enemy* second = nullptr;
    // Names can repeat between bots, hence four of them; the loop keeps the last whose name
    // differs from the first one's.
    for (Enemy* b : bots)
        if (b->CharacterName() != first->CharacterName()) second = b;
    ASSERT_NE(second, nullptr) << "the test needs two bots with different names";
    auto* announcer = Find("KilledAnnouncer")->GetComponent<engine::RectTransform>();
    engine::Transform& nice = Find("Nice")->GetTransform();

    player->OnKilledEnemyEvent()->Invoke(first);
    Seconds(0.75);  // the pop-up at full size, the announcer shown
    ASSERT_EQ(nice.LocalScale().x, 1.0f);
    ASSERT_EQ(announcer->anchoredPosition.x, UKillCounter::kAnnouncerShownX);

    player->OnKilledEnemyEvent()->Invoke(second);
    // A single frame into the restart, both values must lie strictly between start and end. That
    // tells a fresh run from one that carries on in its hold or has jumped to the end.
    Frames(1);
    EXPECT_EQ(Text("KillCount"), "<sprite=300>2");
    EXPECT_EQ(Text("KilledText"), second->CharacterName() + " destroyed!");
    EXPECT_LT(nice.LocalScale().x, 0.5f);  // growing again from nothing
    EXPECT_GT(nice.LocalScale().x, 0.0f);
    EXPECT_LT(announcer->anchoredPosition.x, 0.0f);  // sliding in again from off the screen
    EXPECT_GT(announcer->anchoredPosition.x, -announcer->Size().x);
    Seconds(0.45);
    EXPECT_EQ(announcer->anchoredPosition.x, UKillCounter::kAnnouncerShownX);
}

// ---- money and rating ----

struct CurrencyCase {
    const char* name;
    const char* object;
    // A plain function pointer, which the captureless lambdas below convert to. It returns a
    // reference so that tests change the account's own currency and not a copy.
    SavedCurrency& (*currency)(PlayerAccount&);
    const char* prefix;
};

void PrintTo(const CurrencyCase& c, std::ostream* os) {
    *os << c.name;
}

class CurrencyLabelTest : public HudWidgetsTest, public ::testing::WithParamInterface<CurrencyCase> {
protected:
    SavedCurrency& Currency() { return GetParam().currency(*GameManager::PlayerAccount()); }
    // Hides the base class's Shown for leaderboard rows, so a test of this fixture that wants that
    // one has to qualify the name.
    std::string Shown() { return Text(GetParam().object); }
    std::string Expected(const char* digits) { return std::string(GetParam().prefix) + digits; }
};

TEST_P(CurrencyLabelTest, ShowsTheAmountInFullDigitsAndFollowsIt) {
    StartStage();
    Currency().ForceSetNewValue(1000);
    BuildHud();
    EXPECT_EQ(Shown(), Expected("1000"));  // shown from creation, not abbreviated
    // PlainText leaves out the sprite tag, so only the digits remain.
    EXPECT_EQ(Find(GetParam().object)->GetComponent<engine::Label>()->PlainText(), "1000");

    // 1000 + 1234567 = 1235567, long enough to reveal an abbreviation or digit separators.
    ASSERT_TRUE(Currency().Add(1234567));
    EXPECT_EQ(Shown(), Expected("1235567"));
    // Withdraws the exact balance, which must be allowed and leave 0.
    ASSERT_TRUE(Currency().TryWithdraw(1235567));
    EXPECT_EQ(Shown(), Expected("0"));
}

TEST_P(CurrencyLabelTest, RefreshesWhenShownAgain) {
    StartStage();
    Currency().ForceSetNewValue(42);
    BuildHud();
    engine::GameObject& o = *Find(GetParam().object);
    o.SetActive(false);
    // The amount does not change while the label is off, so 42 can come back only if activation
    // itself rewrites the text.
    o.GetComponent<engine::Label>()->text = "stale";
    o.SetActive(true);
    EXPECT_EQ(Shown(), Expected("42"));
}

INSTANTIATE_TEST_SUITE_P(
    Currencies, CurrencyLabelTest,
    ::testing::Values(CurrencyCase{"Money", "Money",
                                   [](PlayerAccount& a) -> SavedCurrency& { return a.Money(); },
                                   "<sprite=0>"},
                      CurrencyCase{"Rating", "Rating",
                                   [](PlayerAccount& a) -> SavedCurrency& { return a.Rating(); },
                                   "<sprite=301>"}),
    [](const ::testing::TestParamInfo<CurrencyCase>& info) { return std::string(info.param.name); });

// ---- a panel shown later ----

TEST_F(HudWidgetsTest, WidgetsUnderAPanelShownAtGameplayStartWakeUpThen) {
    StartStage();
    Player* player = SpawnPlayerWithPower(5);
    std::vector<Enemy*> bots = SpawnBots({50});
    GameManager::PlayerAccount()->Money().ForceSetNewValue(1000);
    BuildHud(/*hidden=*/true);
    Frames(3);
    GameManager::PlayerAccount()->Money().ForceSetNewValue(2500);  // while hidden

    Find("Gameplay")->SetActive(true);
    // Read before any frame runs: activation alone must fetch the amount set while hidden. The
    // leaderboard gets one frame before its rows are checked.
    EXPECT_EQ(Text("Money"), "<sprite=0>2500");
    Frames(1);
    ExpectRow(bots[0], 0, 1);
    ExpectRow(player, 1, 2);
    player->OnKilledEnemyEvent()->Invoke(bots[0]);
    // Exactly 1 also shows that the counter reacts once per kill after its late wake-up.
    EXPECT_EQ(Text("KillCount"), "<sprite=300>1");
    EXPECT_EQ(Text("KilledText"), bots[0]->CharacterName() + " destroyed!");
}

// ---- layout ----

TEST_F(HudWidgetsTest, LeaderboardTopLeftKillCounterTopRight) {
    StartStage();
    BuildHud();
    const float w = static_cast<float>(World().ScreenWidth());
    const float h = static_cast<float>(World().ScreenHeight());
    engine::Rect board = Find("GameLeaderboard")->GetComponent<engine::RectTransform>()->ScreenRect();
    engine::Rect kills = Find("KillCount")->GetComponent<engine::RectTransform>()->ScreenRect();
    // Screen y grows upwards, so y plus height is the top edge. On a screen 1000 units high, the
    // two height checks want it above 900. No characters are spawned, as these positions do not
    // depend on the ranking.
    EXPECT_LT(board.x, w * 0.1f);
    EXPECT_GT(board.y + board.height, h * 0.9f);
    EXPECT_GT(kills.x + kills.width, w * 0.9f);
    EXPECT_GT(kills.y + kills.height, h * 0.9f);
}

}  // namespace
