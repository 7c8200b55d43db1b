// The wipe-out banner: names the bot whose crowd took the player's, says only the plain words when
// the match was lost another way, and stays hidden through a won match.
#include <gtest/gtest.h>

#include "arena/arena_fixture.h"
#include "engine/ui.h"
#include "ui/hud/u_eliminated_banner.h"

namespace arena_test {
namespace {

class EliminatedBannerTest : public ArenaTest {
protected:
    UEliminatedBanner& BuildBanner() {
        engine::GameObject& holder = World().CreateObject("EliminatedBanner");
        engine::GameObject& banner = World().CreateObject("EliminatedBackdrop", &holder.GetTransform());
        auto& shown = holder.AddComponent<UEliminatedBanner>();
        shown.root = &banner;
        shown.text = &banner.AddComponent<engine::Label>();
        shown.byCrowd = "hud.eliminated_by";
        shown.alone = "hud.eliminated";
        return shown;
    }
    static bool Shown(const UEliminatedBanner& b) { return b.root->ActiveSelf(); }
};

TEST_F(EliminatedBannerTest, NamesTheBotThatWipedThePlayerOut) {
    StartStage({.dangerZone = false});
    Player* player = SpawnPlayer({0, 0, 0}, {1});
    Enemy* bot = SpawnBot({1.5f, 0, 0}, {1}, EnemyMovementLogic::LimitedMovement,
                          [](Enemy& e) { e.movementSpeed = 0; });
    bot->CharactersInsideController()->AddCharacters(30);
    UEliminatedBanner& banner = BuildBanner();
    Frames(1);
    Stage().StartGameplay();
    EXPECT_FALSE(Shown(banner));
    // The player's object goes at the end of the frame of its wipe-out: held by a weak reference.
    const engine::Ref<Player> alive(player);
    for (int i = 0; i < 600 && alive && !alive->IsDead(); ++i) Frames(1);
    ASSERT_TRUE(!alive || alive->IsDead());
    Frames(2);
    ASSERT_TRUE(Shown(banner));
    ASSERT_FALSE(bot->CharacterName().empty());
    EXPECT_EQ(banner.text->text, "ELIMINATED BY " + bot->CharacterName());
}

TEST_F(EliminatedBannerTest, APlainLossSaysThePlainWordsAndAWinShowsNothing) {
    for (bool win : {false, true}) {
        SCOPED_TRACE(win ? "won" : "lost");
        StartStage({.dangerZone = false});
        SpawnPlayer({0, 0, 0}, {1});
        SpawnBot({30, 0, 30});
        UEliminatedBanner& banner = BuildBanner();
        Frames(1);
        Stage().StartGameplay();
        Frames(1);
        if (win)
            Stage().WinGame();
        else
            Stage().FailGame();
        Frames(2);
        EXPECT_EQ(Shown(banner), !win);
        EXPECT_EQ(banner.text->text, win ? "" : "ELIMINATED");
    }
}

}  // namespace
}  // namespace arena_test
