// Every screen of a played stage (start screen, match HUD, results) fits the phone shapes we ship
// to and a wide desktop window: nothing drawn past the screen's edge, and the HUD's corners (the
// leaderboard, the pause button, the counters) never run into each other.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "app/options.h"
#include "engine/haptics.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/ui.h"
#include "engine/url_opener.h"
#include "engine/world.h"
#include "frame/game_manager.h"
#include "frame/stage_manager.h"
#include "persistence/player_account.h"
#include "support/temp_dir.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {
    {"9:16", 540, 960}, {"9:19.5", 540, 1170}, {"9:21", 540, 1260}, {"16:9", 1280, 720}};

bool Drawn(const engine::GameObject& o) {
    if (const auto* image = o.GetComponent<engine::Image>(); image && image->IsActiveAndEnabled())
        if (image->color.a > 0.02f) return true;
    const auto* label = o.GetComponent<engine::Label>();
    return label && label->IsActiveAndEnabled() && !label->text.empty() && label->color.a > 0.02f;
}

// Whether a tween is still moving it in or out (its rect, or one above it, scaled off 1).
bool Settled(const engine::GameObject& o) {
    for (const engine::Transform* t = &o.GetTransform(); t; t = t->Parent()) {
        const engine::Vector3 s = t->LocalScale();
        if (std::abs(s.x - 1) > 1e-3f || std::abs(s.y - 1) > 1e-3f) return false;
    }
    return true;
}

// Drawn rects by object, to tell a resting element from one sliding in or out.
using Rects = std::map<uint64_t, std::pair<std::string, engine::Rect>>;

void CollectRects(const engine::GameObject& o, Rects& out) {
    if (!o.ActiveInHierarchy()) return;
    const auto* rt = o.GetComponent<engine::RectTransform>();
    if (rt && Drawn(o) && Settled(o))
        out[(uint64_t{o.Id().generation} << 32) | o.Id().index] = {o.Name(), rt->ScreenRect()};
    for (const engine::Transform* child : o.GetTransform().Children())
        CollectRects(child->GetGameObject(), out);
}

void CollectOutside(const Rects& before, const Rects& now, const engine::Rect& screen,
                    std::vector<std::string>& out) {
    for (const auto& [id, named] : now) {
        const engine::Rect& r = named.second;
        auto b = before.find(id);
        if (b == before.end() || b->second.second.x != r.x || b->second.second.y != r.y) continue;  // moving
        constexpr float kSlack = 1;
        // Wholly off the screen is parked (a banner waiting to slide in); partly off is cut.
        const bool parked =
            r.x >= screen.width || r.y >= screen.height || r.x + r.width <= 0 || r.y + r.height <= 0;
        if (r.width > 0 && r.height > 0 && !parked &&
            (r.x < screen.x - kSlack || r.y < screen.y - kSlack || r.x + r.width > screen.width + kSlack ||
             r.y + r.height > screen.height + kSlack)) {
            std::ostringstream s;
            s << named.first << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
            out.push_back(s.str());
        }
    }
}

const engine::GameObject* Find(const engine::GameObject& o, const std::string& name) {
    if (o.Name() == name && o.ActiveInHierarchy()) return &o;
    for (const engine::Transform* child : o.GetTransform().Children())
        if (const engine::GameObject* found = Find(child->GetGameObject(), name)) return found;
    return nullptr;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x + a.width > b.x + 0.5f && b.x + b.width > a.x + 0.5f && a.y + a.height > b.y + 0.5f &&
           b.y + b.height > a.y + 0.5f;
}

// The HUD's corner pieces, pairwise apart.
void CollectHudClashes(const engine::World& world, std::vector<std::string>& out) {
    const char* const kPieces[] = {"GameLeaderboard", "PauseButton", "KillCountBackdrop", "MoneyBackdrop",
                                   "RatingBackdrop"};
    std::vector<std::pair<std::string, engine::Rect>> rects;
    for (const char* name : kPieces)
        for (const engine::GameObject* root : world.Roots())
            if (const engine::GameObject* o = Find(*root, name))
                if (const auto* rt = o->GetComponent<engine::RectTransform>())
                    rects.push_back({name, rt->ScreenRect()});
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            if (Overlap(rects[i].second, rects[j].second))
                out.push_back(rects[i].first + " and " + rects[j].first);
}

// On the results, the leaderboard's rows (at rest) fill its panel: the smallest share of the
// panel's height the rows span, and rows past the panel's edge.
void CheckBoardFill(const engine::World& world, const Rects& before, const Rects& now, float& fill,
                    std::vector<std::string>& outside) {
    const engine::GameObject* panelObject = nullptr;
    for (const engine::GameObject* root : world.Roots())
        if (!panelObject) panelObject = Find(*root, "LeaderboardPanel");
    if (!panelObject) return;
    const engine::Rect panel = panelObject->GetComponent<engine::RectTransform>()->ScreenRect();
    float low = 1e9f, high = -1e9f;
    int rows = 0;
    for (const auto& [id, named] : now) {
        if (named.first.find("Row") == std::string::npos ||
            named.first.find("Leaderboard") == std::string::npos)
            continue;
        auto b = before.find(id);
        const engine::Rect& r = named.second;
        if (b == before.end() || b->second.second.y != r.y) return;  // still sliding
        ++rows;
        low = std::min(low, r.y);
        high = std::max(high, r.y + r.height);
        if (r.y < panel.y - 1 || r.y + r.height > panel.y + panel.height + 1) outside.push_back(named.first);
    }
    if (rows >= 5) fill = std::min(fill, (high - low) / panel.height);
}

bool HasPanel(const engine::World& world) {
    for (const engine::GameObject* root : world.Roots())
        if (Find(*root, "LeaderboardPanel")) return true;
    return false;
}

bool HasBoard(const engine::World& world) {
    for (const engine::GameObject* root : world.Roots())
        if (Find(*root, "GameLeaderboard")) return true;
    return false;
}

class ScreensFitTest : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreensFitTest, AStageFromStartToResultsStaysOnScreen) {
    const Shape shape = GetParam();
    engine::InstallUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
    engine::InstallHaptics(std::make_unique<engine::RecordingHaptics>());
    test_support::TempDir dir;
    AppOptions options;
    options.headless = true;
    options.seed = 5;
    options.dataDir = dir.Path();
    std::ostringstream err;
    engine::LogCapture log;
    std::unique_ptr<GameSession> session = GameSession::Load(options, err);
    ASSERT_TRUE(session) << err.str();
    // A level past the tutorial, where the match has its leaderboard.
    bool taken = false;
    OpenStorage(dir.Path(), taken);
    engine::Storage::Settings().SetInt(PlayerAccount::kCurrentLevelKey, 6);
    engine::Storage::Close();  // the session opens it again, and holds the folder's lock
    engine::World world;
    world.SetScreenSize(shape.width, shape.height);
    ASSERT_TRUE(session->Start(world, err)) << err.str();
    engine::FixedStepDriver driver(world);
    Autopilot autopilot;
    autopilot.playScreens = true;
    const engine::Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
    std::vector<std::string> outside, clashes, rowsOutside;
    float boardFill = 2;
    Rects before, now;
    bool sawMatch = false, sawResults = false, sawBoard = false;
    // One stage and the start of the next: the start screen, the match, the results.
    // The autopilot waits on the results' rating tab for a while, so its leaderboard slides into
    // place and is looked at at rest.
    constexpr int kHoldFrames = 150;
    int held = 0;
    for (int frame = 0;
         frame < 60 * 150 && !(sawResults && held >= kHoldFrames && GameManager::StageManager() &&
                               !GameManager::StageManager()->IsGameplayStarted());
         ++frame) {
        if (sawResults && held < kHoldFrames && HasPanel(world))
            ++held;
        else
            autopilot.Drive(world);
        driver.Frames(1);
        const StageManager* stage = GameManager::StageManager();
        const bool inMatch = stage && stage->IsGameplayStarted();
        sawMatch = sawMatch || inMatch;
        if (sawMatch && !inMatch) sawResults = true;
        if (frame % 20 == 19) {
            before.clear();
            for (const engine::GameObject* root : world.Roots()) CollectRects(*root, before);
        }
        if (frame % 20 != 0) continue;
        now.clear();
        for (const engine::GameObject* root : world.Roots()) CollectRects(*root, now);
        CollectOutside(before, now, screen, outside);
        if (inMatch) CollectHudClashes(world, clashes);
        if (inMatch) sawBoard = sawBoard || HasBoard(world);
        if (sawResults) CheckBoardFill(world, before, now, boardFill, rowsOutside);
    }
    EXPECT_TRUE(sawMatch);
    EXPECT_TRUE(sawResults);
    EXPECT_TRUE(sawBoard);
    auto unique = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        std::string s;
        for (const std::string& x : v) s += "\n  " + x;
        return s;
    };
    EXPECT_TRUE(outside.empty()) << shape.name << ": drawn past the screen's edge:" << unique(outside);
    EXPECT_TRUE(clashes.empty()) << shape.name << ": HUD pieces overlap:" << unique(clashes);
    EXPECT_LE(boardFill, 1.01f) << shape.name << ": no results leaderboard at rest";
    // Portrait phones get the room to fill (five or six rows stay after a climb; before the rows
    // were fitted they spanned half the panel); a wide window keeps the rows' authored size.
    if (shape.height > shape.width) {
        EXPECT_GE(boardFill, 0.65f) << shape.name << ": the rows leave the panel empty";
    }
    EXPECT_TRUE(rowsOutside.empty()) << shape.name << ": rows past the panel:" << unique(rowsOutside);
    engine::InstallUrlOpener(nullptr);
    engine::InstallHaptics(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensFitTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ':' || c == '.') c = '_';
                             return "Aspect" + n;
                         });

}  // namespace
