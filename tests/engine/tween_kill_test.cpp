// Kill(target) on random sets of tweens and sequences, against a model that walks every tween in
// creation order: the same tweens end, in the same order, and the same survive, also when kill
// callbacks make new tweens on the target or end other tweens.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/tween.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr int kKillTargets = 4;

struct TweenItem {
    Tween handle;
    std::vector<int> targets;
    bool alive = true;
    bool respawn = false;  // its kill callback starts a new move on its first target
    int victim = -1;       // its kill callback ends this item
};

class KillModel {
public:
    KillModel(World& world, uint32_t seed) : world_(world), rng_(seed) {
        for (int i = 0; i < kKillTargets; ++i)
            objects_.push_back(&world.CreateObject("t" + std::to_string(i)));
    }
    // The kill callbacks point here: end them while the model is still around.
    ~KillModel() { world_.Tweens().KillAll(); }

    void AddRandomItem() {
        const int id = static_cast<int>(items_.size());
        items_.emplace_back();
        const int parts = Roll(3);  // 0: a lone tween, else a sequence of that many
        Tween root = parts == 0 ? Leaf(id) : world_.Tweens().Sequence();
        for (int p = 0; p < parts; ++p) root.Append(Leaf(id));
        TweenItem& item = items_[static_cast<size_t>(id)];
        item.respawn = Roll(6) == 0;
        if (id > 0 && Roll(5) == 0) item.victim = Roll(id + 1);
        item.handle = root;
        root.OnKill([this, id] { Ended(id); });
    }

    // Kills through the manager and through the model; both must agree.
    void KillAndCompare(int target, bool complete, const std::string& what) {
        log_.clear();
        const size_t before = items_.size();
        std::vector<int> expected;
        int expectedCount = 0;
        for (size_t i = 0; i < before; ++i) {
            TweenItem& it = items_[i];
            if (!it.alive || !Holds(it, target)) continue;
            ++expectedCount;
            ModelEnd(static_cast<int>(i), expected);
        }
        const int count =
            world_.Tweens().Kill(objects_[static_cast<size_t>(target)]->GetTransform(), complete);
        EXPECT_EQ(count, expectedCount) << what;
        EXPECT_EQ(log_, expected) << what;
        for (size_t i = 0; i < items_.size(); ++i)
            EXPECT_EQ(items_[i].handle.IsActive(), items_[i].alive) << what << " item " << i;
    }

    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    Tween Leaf(int id) {
        const int t = Roll(kKillTargets);
        items_[static_cast<size_t>(id)].targets.push_back(t);
        Transform& tr = objects_[static_cast<size_t>(t)]->GetTransform();
        switch (Roll(3)) {
            case 0:
                return world_.Tweens().Move(tr, {1, 2, 3}, 100);
            case 1:
                return world_.Tweens().LocalMove(tr, {3, 2, 1}, 100);
            default:
                return world_.Tweens().Scale(tr, 2, 100);
        }
    }
    static bool Holds(const TweenItem& it, int target) {
        for (int t : it.targets)
            if (t == target) return true;
        return false;
    }
    // What the manager does when the item ends: its callback runs, which may respawn or end others.
    void ModelEnd(int id, std::vector<int>& expected) {
        if (!items_[static_cast<size_t>(id)].alive) return;
        items_[static_cast<size_t>(id)].alive = false;
        const TweenItem it = items_[static_cast<size_t>(id)];
        expected.push_back(id);
        if (it.respawn) {
            pending_.push_back(static_cast<int>(items_.size()));
            items_.push_back({Tween(), {it.targets[0]}, true, false, -1});
        }
        if (it.victim >= 0) ModelEnd(it.victim, expected);
    }
    // The real kill callback.
    void Ended(int id) {
        log_.push_back(id);
        const TweenItem it = items_[static_cast<size_t>(id)];
        if (it.respawn && nextPending_ < pending_.size()) {
            // The model made its stand-in first; the real one takes its place.
            const int spawned = pending_[nextPending_++];
            Tween t = world_.Tweens().LocalMove(objects_[static_cast<size_t>(it.targets[0])]->GetTransform(),
                                                {0, 0, 1}, 100);
            t.OnKill([this, spawned] { Ended(spawned); });
            items_[static_cast<size_t>(spawned)].handle = t;
        }
        if (it.victim >= 0) items_[static_cast<size_t>(it.victim)].handle.Kill();
    }

    World& world_;
    std::mt19937 rng_;
    std::vector<GameObject*> objects_;
    std::vector<TweenItem> items_;
    std::vector<int> log_;
    std::vector<int> pending_;  // stand-ins for tweens that kill callbacks are about to make
    size_t nextPending_ = 0;
};

TEST(TweenKillByTarget, MatchesAScanOfEveryTweenOnRandomSets) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        World world;
        FixedStepDriver drive(world, 1.0f / 60.0f);
        KillModel model(world, seed);
        for (int round = 0; round < 12; ++round) {
            const int adds = 1 + model.Roll(6);
            for (int i = 0; i < adds; ++i) model.AddRandomItem();
            drive.Frames(1);  // freed slots are reused by the next round's tweens
            const int target = model.Roll(kKillTargets);
            const bool complete = model.Roll(2) == 0;
            model.KillAndCompare(target, complete,
                                 "seed " + std::to_string(seed) + " round " + std::to_string(round));
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace engine
