// The results leaderboard: the rank/rating mapping with its clamps and half-way rounding, the window
// of ranks, and the climb played row by row (rivals slide down past the player, the player's rank
// counts down by truncation, rows reaching -400 are destroyed).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "ui/results/u_result_leaderboard.h"
#include "ui/results/u_result_leaderboard_section.h"
#include "ui/results/u_result_leaderboard_settings.h"

namespace {

// Makes a straight line through two points and leaves the other settings at their defaults. The
// first pair is anchor A, the one that answers when the two ranks or the two ratings are equal.
UResultLeaderboardSettings Anchors(int rankA, int ratingA, int rankB, int ratingB) {
    UResultLeaderboardSettings s;
    s.leaderboardPositions = {{rankA, ratingA}, {rankB, ratingB}};
    return s;
}

TEST(ResultLeaderboardSettings, MapsRanksAndRatingsAlongTheAnchorsClampedAndRoundedToEven) {
    // The cases at 2.5 and 3.5 belong together: rounding to even gives 2 and 4, where rounding up
    // would give 3 and 4 and truncation 2 and 3.
    const struct {
        UResultLeaderboardSettings s;
        int rating;
        int rank;
    } ranks[] = {
        {Anchors(0, 1000, 100, 0), 900, 10},  // rank = 100 - rating / 10
        {Anchors(0, 1000, 100, 0), 930, 7},   {Anchors(0, 1000, 100, 0), 5000, 0},  // beyond the top anchor
        {Anchors(0, 1000, 100, 0), -50, 100},                                       // below the bottom anchor
        {Anchors(1, 0, 4, 2), 1, 2},                                                // 2.5 -> 2
        {Anchors(1, 0, 6, 2), 1, 4},                                                // 3.5 -> 4
        {Anchors(7, 50, 1, 50), 0, 7},  // equal ratings: always rank A
        {Anchors(7, 50, 1, 50), 99999, 7},
    };
    for (const auto& c : ranks) EXPECT_EQ(c.s.GetPlayerRankByRating(c.rating), c.rank) << c.rating;

    const UResultLeaderboardSettings line = Anchors(0, 1000, 100, 0);
    // A rank costs 10 points on this line: 1000 - 11 x 10 = 890. Ranks outside 0 to 100 are first
    // held to the nearer anchor, so -5 reads as 0 and 500 as 100.
    EXPECT_EQ(line.GetRatingByRank(11), 890);
    EXPECT_EQ(line.GetRatingByRank(-5), 1000);
    EXPECT_EQ(line.GetRatingByRank(500), 0);
    EXPECT_EQ(Anchors(0, 0, 4, 10).GetRatingByRank(1), 2);      // 2.5 -> 2
    EXPECT_EQ(Anchors(0, 0, 4, 14).GetRatingByRank(1), 4);      // 3.5 -> 4
    // Equal ranks leave no slope to divide by, so every rank reads the rating of the first anchor,
    // 10.
    EXPECT_EQ(Anchors(3, 10, 3, 20).GetRatingByRank(100), 10);  // equal ranks read anchor A
}

// The window starts two ranks above the new rank, but not above 1, and ends one below the start
// rank, but not before 4. Going from 10 to 7 gives 5 to 11; staying at 1 gives 1 to 4.
TEST(ResultLeaderboardSettings, TheWindowRunsFromTheNewRankToBelowTheStartRank) {
    const UResultLeaderboardSettings s = Anchors(0, 1000, 100, 0);
    const struct {
        int start, newRank, first, last;
    } cases[] = {{1, 1, 1, 4}, {2, 2, 1, 4}, {2, 1, 1, 4}, {3, 2, 1, 4}, {10, 7, 5, 11}, {5, 5, 3, 6}};
    for (const auto& c : cases) {
        const std::vector<LeaderboardPosition> p = s.GetCurrentLeaderboardPositions(c.start, c.newRank);
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.front().rank, c.first) << c.start << "->" << c.newRank;
        EXPECT_EQ(p.back().rank, c.last) << c.start << "->" << c.newRank;
        // The ends alone would not notice a gap or a repeated rank between them, so the length is
        // checked too.
        EXPECT_EQ(p.size(), static_cast<size_t>(c.last - c.first + 1));
        for (const LeaderboardPosition& q : p) EXPECT_EQ(q.rating, s.GetRatingByRank(q.rank));
    }
}

// A leaderboard on a canvas with plain row templates; ratings map as rank = 101 - rating / 10.
class ResultLeaderboardTest : public ::testing::Test {
protected:
    void SetUp() override { driver_.Frames(1); }

    // Builds the canvas, the board and two bare row templates, with no rows until Init is called.
    // The outer builder captures by reference because it runs inside this call; the row builders
    // capture nothing because the board keeps them after it returns.
    UResultLeaderboard& Board(float sectionYOffset) {
        engine::Template t("Board", [&](engine::GameObject& root) {
            root.AddComponent<engine::Canvas>();
            engine::AddRect(root, {0, 0}, {1, 1});
            engine::GameObject& o = world_.CreateObject("Leaderboard", &root.GetTransform());
            engine::AddRect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 100});
            auto& board = o.AddComponent<UResultLeaderboard>();
            board.resultLeaderboardSettings = Anchors(1, 1000, 101, 0);
            board.sectionYOffset = sectionYOffset;
            board.resultLeaderboardSectionTemplate =
                std::make_shared<engine::Template>("Row", [](engine::GameObject& r) {
                    auto& s = r.AddComponent<UResultLeaderboardSection>();
                    s.rectTransform = &engine::AddRect(r, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 80});
                    s.rankText = &r.AddComponent<engine::Label>();
                    s.flagSprites = {110, 111};
                });
            board.playerResultLeaderboardSectionTemplate =
                std::make_shared<engine::Template>("PlayerRow", [](engine::GameObject& r) {
                    auto& s = r.AddComponent<UResultLeaderboardPlayerSection>();
                    s.rectTransform = &engine::AddRect(r, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 80});
                    s.rankText = &r.AddComponent<engine::Label>();
                });
            // The builder runs during Instantiate, so the pointer is set only then. It refers to
            // the newest board, which the helpers below read.
            board_ = &board;
        });
        world_.Instantiate(t);
        return *board_;
    }

    // Positions are kept in rows instead of units, so one expectation reads the same for any
    // sectionYOffset. Values are compared exactly, so rows must land on whole steps.
    struct Row {
        float row;  // in rows from the bottom (row 0 at startYPos)
        std::string shown;
        bool operator==(const Row&) const = default;
    };
    // Lists the surviving rivals in spawn order. Destroyed rows stay in the board's vector as
    // references that yield null, and they are skipped here.
    std::vector<Row> Rivals() const {
        std::vector<Row> rows;
        for (const auto& ref : board_->resultLeaderboardSections)
            if (const UResultLeaderboardSection* s = ref.Get())
                rows.push_back(
                    {(s->rectTransform->anchoredPosition.y - board_->startYPos) / board_->sectionYOffset,
                     s->rankText->text});
        return rows;
    }
    // Uses the same row unit as Rivals(), so the player's gap can be read straight from the two
    // results.
    float PlayerRow() const {
        return (board_->playerResultLeaderboardSection->rectTransform->anchoredPosition.y -
                board_->startYPos) /
               board_->sectionYOffset;
    }
    std::string PlayerShows() const { return board_->playerResultLeaderboardSection->rankText->text; }
    // Counts the references that still resolve; the vector's own size does not shrink when a row
    // is destroyed.
    int LiveRivals() const {
        return static_cast<int>(std::count_if(board_->resultLeaderboardSections.begin(),
                                              board_->resultLeaderboardSections.end(),
                                              [](const auto& r) { return static_cast<bool>(r); }));
    }

    engine::LogCapture log_;
    // The driver is built from the world, so the world must be declared first.
    engine::World world_;
    engine::FixedStepDriver driver_{world_};
    UResultLeaderboard* board_ = nullptr;
};

TEST_F(ResultLeaderboardTest, TheClimbFromTenToSevenComesOutRowByRow) {
    UResultLeaderboard& board = Board(50);  // short rows, so no row reaches -400
    // 101 - 910 / 10 = 10 and 101 - 940 / 10 = 7, a climb of three ranks. The window of ranks 5 to
    // 11 gives seven rivals, and those from the start rank down show one number more to leave #10
    // for the player.
    board.Init(910, 940);
    // Spawn order: below the player from the bottom up, then above it from the player up.
    EXPECT_EQ(Rivals(), (std::vector<Row>{
                            {0, "#12"}, {1, "#11"}, {3, "#9"}, {4, "#8"}, {5, "#7"}, {6, "#6"}, {7, "#5"}}));
    EXPECT_EQ(PlayerRow(), 2);
    EXPECT_EQ(PlayerShows(), "#10");

    // The first step of the count is taken inside this call: the rank has already changed before
    // the driver runs a frame.
    board.ActivateAnimation();
    EXPECT_EQ(PlayerShows(), "#9") << "10 - 3 x (1/60), truncated, on the first frame of the count";
    driver_.Frames(61);
    // Rivals not passed slide down three rows. The three that are passed slide four, one more to
    // get over the player's row, and their rank grows by one: #9 in row 3 ends as #10 in row -1.
    EXPECT_EQ(Rivals(),
              (std::vector<Row>{
                  {-3, "#12"}, {-2, "#11"}, {-1, "#10"}, {0, "#9"}, {1, "#8"}, {3, "#6"}, {4, "#5"}}));
    EXPECT_EQ(PlayerRow(), 2) << "the player's row stays";
    EXPECT_EQ(PlayerShows(), "#7");
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(ResultLeaderboardTest, RowsReachingMinus400AreDestroyedOnTheWay) {
    UResultLeaderboard& board = Board(100);  // rows 0 and 1 slide to -510 and -410
    // The same climb as above with rows twice as high. Row 0 starts at -210, so three rows of 100
    // take it past -400.
    board.Init(910, 940);
    board.ActivateAnimation();
    driver_.Frames(30);
    EXPECT_EQ(LiveRivals(), 7) << "half-way: row 0 is at -360";
    driver_.Frames(31);
    EXPECT_EQ(LiveRivals(), 5);
    // The first survivor is the passed rival in row -1, which ends at -310 and so stays above the
    // limit.
    EXPECT_EQ(Rivals().front(), (Row{-1, "#10"}));
}

TEST_F(ResultLeaderboardTest, EdgeRanks) {
    // None of these climbs changes the rank. 1050 lies above the top anchor and is held at rank 1;
    // 994 gives 101 - 99.4 = 1.6, which rounds to 2. At rank 1 nobody stands above the player, so
    // all four rivals fill the rows below.
    const struct {
        const char* what;
        int from, to;  // ratings
        std::vector<Row> before, after;
        float playerRow;
        std::string playerAfter;
    } cases[] = {
        {"no rating gained",
         960,
         960,
         {{0, "#7"}, {1, "#6"}, {3, "#4"}, {4, "#3"}},
         {{0, "#7"}, {1, "#6"}, {3, "#4"}, {4, "#3"}},
         2,
         "#5"},
        {"rank 1 before and after",
         1000,
         1050,
         {{0, "#5"}, {1, "#4"}, {2, "#3"}, {3, "#2"}},
         {{0, "#5"}, {1, "#4"}, {2, "#3"}, {3, "#2"}},
         4,
         "#1"},
        {"rank 2 staying",
         990,
         994,
         {{0, "#5"}, {1, "#4"}, {2, "#3"}, {4, "#1"}},
         {{0, "#5"}, {1, "#4"}, {2, "#3"}, {4, "#1"}},
         3,
         "#2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UResultLeaderboard& board = Board(50);
        board.Init(c.from, c.to);
        EXPECT_EQ(Rivals(), c.before);
        // The animation is played even with no rank to gain, and it must leave each row where Init
        // put it.
        board.ActivateAnimation();
        driver_.Frames(61);
        EXPECT_EQ(Rivals(), c.after);
        EXPECT_EQ(PlayerRow(), c.playerRow);
        EXPECT_EQ(PlayerShows(), c.playerAfter);
        // Destroying the parent canvas takes the board and its rows with it. The frame after it
        // lets that happen before the next case builds its own board.
        engine::Destroy(board.GetTransform().Parent()->GetGameObject());
        driver_.Frames(1);
    }
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(ResultLeaderboardTest, RatingsOfTheRowsComeFromTheirRanks) {
    UResultLeaderboard& board = Board(50);
    // Rows with rating labels this time.
    board.resultLeaderboardSectionTemplate =
        std::make_shared<engine::Template>("Row", [](engine::GameObject& r) {
            // These rows have a rating label and no rank label, the reverse of the template in
            // Board(). The template must be replaced before Init, which creates the rows.
            auto& s = r.AddComponent<UResultLeaderboardSection>();
            s.rectTransform = &engine::AddRect(r, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 80});
            s.ratingText = &r.AddComponent<engine::Label>();
        });
    board.Init(990, 994);  // rank 2 staying: rivals #5 #4 #3 carry the ratings of ranks 4, 3, 2; then rank 1
    std::vector<std::string> ratings;
    for (const auto& s : board.resultLeaderboardSections) ratings.push_back(s->ratingText->text);
    // The line gives 1000 - 10 x (rank - 1), so ranks 4, 3, 2 and 1 read 970, 980, 990 and 1000.
    // The shown number is shifted for rows below the player; the rating is not.
    EXPECT_EQ(ratings, (std::vector<std::string>{"970", "980", "990", "1000"}));
}

}  // namespace
