/*
 * Keeps a list of member objects in step with a Health value. Awake collects the members already
 * under the holder, sums their HP into a new Health and listens to it: regeneration spawns
 * members, damage trims the roster's tail, and destruction stops the tasks and destroys the owner.
 * Spawning also starts a merge pass, which repeats until no full group is left. The passes are
 * tasks that overlap with gains and losses, so the roster holds weak handles and members claimed
 * by a merge are marked unusable.
 */
#include "crowd/base_characters_inside_controller.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "crowd/character_inside.h"
#include "crowd/character_inside_animation_controller.h"
#include "crowd/crowd_owner.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {
// Lets Templates() return a reference even when no container is set.
const std::vector<CharacterInsideTemplate> kNoTemplates;
}

// The reference points into the container, so callers that spawn or merge hold their own copy of
// the container reference while they use it.
const std::vector<CharacterInsideTemplate>& BaseCharactersInsideController::Templates() const {
    return charactersInsideContainer ? charactersInsideContainer->charactersInside : kNoTemplates;
}

// Prunes in place and returns the roster itself, not a copy; code that may add or remove members
// while looping must take a copy first.
std::vector<engine::Ref<CharacterInside>>& BaseCharactersInsideController::LiveRoster() {
    std::erase_if(charactersInside, [](const engine::Ref<CharacterInside>& m) { return !m; });
    return charactersInside;
}

std::vector<CharacterInside*> BaseCharactersInsideController::Roster() const {
    std::vector<CharacterInside*> out;
    out.reserve(charactersInside.size());
    for (const auto& m : charactersInside)
        if (auto* p = m.Get()) out.push_back(p);
    return out;
}

int BaseCharactersInsideController::CharactersCount() const {
    int n = 0;
    for (const auto& m : charactersInside)
        if (m) ++n;
    return n;
}

// Sums in 64 bits and caps at INT_MAX, so many large members can't wrap to a negative power.
int BaseCharactersInsideController::MaxGroupHP() const {
    int64_t sum = 0;
    for (const auto& m : charactersInside)
        if (auto* p = m.Get()) sum += p->HP();
    return static_cast<int>(std::min<int64_t>(sum, INT_MAX));
}

ColorSchemeName BaseCharactersInsideController::OwnerColorName() const {
    return characterBase ? characterBase->BaseColorSchemeName() : ColorSchemeName::Blue;
}

// The roster must be filled before InitHealth, which takes the starting power from it. With no
// members, the error is logged and both main-member values stay 0.
void BaseCharactersInsideController::Awake() {
    if (!characterBase) characterBase = GetGameObject().GetComponent<CrowdOwner>();
    charactersInside.clear();
    if (holderTransform)
        for (auto* m : holderTransform->GetGameObject().GetComponentsInChildren<CharacterInside>(false))
            charactersInside.emplace_back(m);
    InitHealth();
    if (charactersInside.empty()) {
        engine::Log::Error(GetGameObject().Name() + kNoStartCharactersError);
        return;
    }
    currentMainCharacterHP_ = maxMainCharacterHP_ = charactersInside.front()->HP();
}

// Replaces the placeholder Health(0), so outside listeners must subscribe after Awake. Members of
// 5, 1 and 1 HP give a starting value of 7.
void BaseCharactersInsideController::InitHealth() {
    health_ = std::make_unique<::Health>(MaxGroupHP());
    health_->OnDamagedEvent().AddListener(*this, [this](int amount) { TryRemoveCharacters(amount); });
    health_->OnDestroyedEvent().AddListener(*this, [this] { OnHealthDestroyed(); });
    health_->OnRegeneratedEvent().AddListener(*this, [this](int amount) { SpawnCharacters(amount); });
}

void BaseCharactersInsideController::Start() { ChangeCharactersInsideColor(OwnerColorName()); }

void BaseCharactersInsideController::OnHealthDestroyed() {
    // Placement and merge tasks stop first, so none goes on working with members while the owner
    // is being destroyed.
    StopAllTasks();
    // The members go with the character's object.
    if (characterBase) characterBase->DestroyThis();
}

// Creates the object under the holder but doesn't add it to the roster; that is the caller's job.
// Returns null, with the object destroyed again, when the template has no CharacterInside.
CharacterInside* BaseCharactersInsideController::InstantiateMember(const engine::Template& prefab) {
    engine::GameObject& o = GetWorld().Instantiate(prefab, holderTransform);
    auto* member = o.GetComponent<CharacterInside>();
    if (!member) {
        engine::Log::Error("Member template without CharacterInside: " + prefab.Name());
        GetWorld().Destroy(o);
    }
    if (member && levelEndPose_ >= 0 && member->animationController)
        member->animationController->PlayLevelEnd(levelEndPose_ == 1);
    return member;
}

void BaseCharactersInsideController::PlayLevelEnd(bool cheer) {
    // Remembered so that InstantiateMember can give the same pose to members made later.
    levelEndPose_ = cheer ? 1 : 0;
    for (const auto& m : LiveRoster())
        if (m->animationController) m->animationController->PlayLevelEnd(cheer);
}

// Fills the gain greedily, largest template first. With templates of 1, 5 and 25 HP, a gain of 32
// spawns 25, 5, 1 and 1. The search from the back finds the largest fit only if the templates are
// in rising HP order.
void BaseCharactersInsideController::SpawnCharacters(int amount) {
    const auto container = charactersInsideContainer;  // a skin change inside a listener must not free it
    const auto& templates = Templates();
    while (amount >= 1) {
        if (charactersInside.size() >= kMaxMembers) break;  // the power still counts in full
        const CharacterInsideTemplate* chosen = nullptr;
        for (auto it = templates.rbegin(); it != templates.rend(); ++it) {
            if (it->HP() <= amount) {
                chosen = &*it;
                break;
            }
        }
        // A template below 1 HP would never bring amount down and the loop would not end. Nothing
        // fits when the rest is smaller than the smallest template, for example 3 left with a
        // smallest of 5.
        if (!chosen || !chosen->Prefab() || chosen->HP() < 1) {
            engine::Log::Error(kMissingOneHpError + GetGameObject().Name());
            break;
        }
        CharacterInside* member = InstantiateMember(*chosen->Prefab());
        if (!member) break;
        member->SetCharacterColor(OwnerColorName());
        charactersInside.emplace_back(member);
        amount -= chosen->HP();
        member->InitByRecruting();
    }
    StartTask(MergeAndUpdatePlacement());
}

// LiveRoster prunes first because the comparison dereferences every handle. Stability keeps equal
// members in their order, so the main member at index 0 changes only for a bigger one.
void BaseCharactersInsideController::SortRosterByHP() {
    auto& roster = LiveRoster();
    std::stable_sort(roster.begin(), roster.end(), [](const engine::Ref<CharacterInside>& a,
                                                      const engine::Ref<CharacterInside>& b) {
        return a->HP() > b->HP();
    });
}

// Keeps the main member and as many of the next largest as the remaining power covers. With power
// 10, a main value of 5 and a roster of 5, 3, 3, 1, the budget is 5: the first 3 fits and leaves
// 2, the second doesn't, so it and the 1 behind it go.
void BaseCharactersInsideController::TryRemoveCharacters(int /*amount*/) {
    SortRosterByHP();
    auto& roster = charactersInside;
    int64_t budget = static_cast<int64_t>(health_->Value()) - currentMainCharacterHP_;
    for (size_t i = 1; i < roster.size(); ++i) {
        if (roster[i]->HP() > budget) {
            // The tail leaves the roster before its members are destroyed, so members still
            // shrinking are no longer counted or placed.
            std::vector<engine::Ref<CharacterInside>> removed(roster.begin() + static_cast<ptrdiff_t>(i), roster.end());
            roster.erase(roster.begin() + static_cast<ptrdiff_t>(i), roster.end());
            for (auto& m : removed)
                if (m) m->DestroyThis();
            break;
        }
        budget -= roster[i]->HP();
    }
    StartTask(UpdatePlacement());
}

void BaseCharactersInsideController::RemoveFromRoster(const CharacterInside* member) {
    std::erase_if(charactersInside, [member](const engine::Ref<CharacterInside>& m) { return m.Get() == member; });
}

// One pass places the members, starts a merge for every full group, waits for those merges and
// then starts another pass, since new members may complete a group of the next size. Each merge
// swaps at least two members for at most one, so the passes come to an end.
engine::Task BaseCharactersInsideController::MergeAndUpdatePlacement() {
    engine::TaskHandle placement = StartTask(UpdatePlacement());
    co_await engine::WaitTask(placement);

    // Shared with the merges' callbacks, which may outlive this task.
    auto merges = std::make_shared<int>(0);
    const auto container = charactersInsideContainer;
    const auto& templates = Templates();
    for (size_t i = 0; i + 1 < templates.size(); ++i) {
        const int lowHP = templates[i].HP();
        const int highHP = templates[i + 1].HP();
        // Also keeps the division below from dividing by zero.
        if (lowHP < 1) continue;
        // A group of fewer than two would merge again and again (loading rejects such skins).
        const size_t groupSize = static_cast<size_t>(std::max(2, highHP / lowHP));
        std::vector<engine::Ref<CharacterInside>> group;
        const auto snapshot = LiveRoster();  // merges change the roster while we scan
        for (const auto& m : snapshot) {
            // Skips members that are dying or already claimed by a merge, perhaps one from an
            // overlapping pass.
            if (!m || !m->CanBeUsed()) continue;
            if (m->HP() == lowHP) group.push_back(m);
            if (group.size() == groupSize) {
                ++*merges;
                StartTask(ProcessMerging(std::move(group), templates[i + 1].Prefab(), [merges] { --*merges; }));
                // A moved-from vector has unspecified contents, so it is emptied before the next
                // group is gathered.
                group.clear();
            }
        }
    }
    if (*merges <= 0) {
        engine::TaskHandle last = StartTask(UpdatePlacement());
        co_await engine::WaitTask(last);
        co_return;
    }
    // The predicate captures a plain pointer: the compiler mishandles awaiter temporaries with
    // non-trivial captures. The counter itself lives on in this frame.
    const int* mergesNow = merges.get();
    co_await engine::WaitWhile([mergesNow] { return *mergesNow > 0; });
    StartTask(MergeAndUpdatePlacement());
}

// Claims the group, moves the others to the first member, then replaces them all with one member
// of the next template. OnComplete must be reached, or the pass that counts this merge would wait
// on.
engine::Task BaseCharactersInsideController::ProcessMerging(std::vector<engine::Ref<CharacterInside>> charactersToMerge,
                                                            engine::TemplateRef nextTemplate,
                                                            std::function<void()> OnComplete) {
    auto pairsLeft = std::make_shared<int>(0);
    engine::Vector3 anchorPos{};
    if (!charactersToMerge.empty() && charactersToMerge.front()) {
        charactersToMerge.front()->Deactivate();
        anchorPos = charactersToMerge.front()->LocalPosition();
    }
    for (size_t k = 1; k < charactersToMerge.size(); ++k) {
        CharacterInside* m = charactersToMerge[k].Get();
        if (!m) continue;
        m->Deactivate();
        if (m->IsDead()) continue;  // a dead member never reports its move
        // Counted before the move starts; SetNewLocalPosition reports once whether the move
        // finishes or is cut short.
        ++*pairsLeft;
        m->SetNewLocalPosition(anchorPos, [pairsLeft] { --*pairsLeft; });
    }
    // The predicate captures a plain pointer: the compiler mishandles awaiter temporaries with
    // non-trivial captures. The counter itself lives on in this frame.
    const int* pairsLeftNow = pairsLeft.get();
    co_await engine::WaitWhile([pairsLeftNow] { return *pairsLeftNow > 0; });

    // The first member may have moved during the wait, so its position is read again.
    if (!charactersToMerge.empty() && charactersToMerge.front()) anchorPos = charactersToMerge.front()->LocalPosition();
    for (auto& m : charactersToMerge) {
        if (!m) continue;
        RemoveFromRoster(m.Get());
        if (!m->IsDead()) m->DestroyThisByMerge();
    }
    if (nextTemplate) {
        if (CharacterInside* merged = InstantiateMember(*nextTemplate)) {
            // Placing it now also stops its Start from putting it at the holder's origin.
            merged->InitStartPosition(anchorPos);
            merged->SetCharacterColor(characterBase ? characterBase->CharacterColorScheme() : nullptr);
            charactersInside.emplace_back(merged);
            merged->InitByMerge();
            onMerged_.Invoke();
        }
    }
    if (OnComplete) OnComplete();
}

// Swaps members one for one in their roster slots, keeping position and rotation; Health is left
// alone. Each gets the largest template not above its old HP, so a 5 HP member becomes a 4 when
// the skin offers 1, 4 and 10.
void BaseCharactersInsideController::ChangeCharactersInsideSkin(CharactersInsideContainerRef newCharactersInsideContainer) {
    charactersInsideContainer = std::move(newCharactersInsideContainer);
    const auto container = charactersInsideContainer;
    const auto& templates = Templates();
    auto& roster = LiveRoster();
    for (size_t i = 0; i < roster.size(); ++i) {
        CharacterInside* old = roster[i].Get();
        const CharacterInsideTemplate* chosen = nullptr;
        for (auto it = templates.rbegin(); it != templates.rend(); ++it) {
            if (it->HP() <= old->HP()) {
                chosen = &*it;
                break;
            }
        }
        if (!chosen || !chosen->Prefab()) {
            engine::Log::Error(kMissingOneHpError + GetGameObject().Name());
            // A member without a fitting template keeps its old look and its place.
            continue;
        }
        CharacterInside* fresh = InstantiateMember(*chosen->Prefab());
        if (!fresh) continue;
        fresh->SetCharacterColor(OwnerColorName());
        fresh->InitStartPositionAndRotation(old->LocalPosition(), old->GetTransform().LocalRotation());
        // Removed directly, without the shrink or the fall of a lost member.
        GetWorld().Destroy(old->GetGameObject());
        roster[i] = engine::Ref<CharacterInside>(fresh);
    }
}

void BaseCharactersInsideController::ChangeCharactersInsideColor(ColorSchemeName colorSchemeName) {
    for (auto* m : Roster()) m->SetCharacterColor(colorSchemeName);
}

// Only ever raises the values, both by the same difference: from 5 and 5, a front member of 25
// adds 20 to each. It reads the front without sorting, so the roster must already be in order for
// the largest to count.
void BaseCharactersInsideController::UpdateMainCharacterHP() {
    auto& roster = LiveRoster();
    if (roster.empty()) return;
    int first = roster.front()->HP();
    if (maxMainCharacterHP_ < first) {
        currentMainCharacterHP_ += first - maxMainCharacterHP_;
        maxMainCharacterHP_ = first;
    }
}
