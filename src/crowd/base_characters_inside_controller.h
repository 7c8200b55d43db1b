// A crowd's roster: the members that picture its Health. Gains spawn members, losses remove them
// from the small end, and a background pass merges full groups of equal members into the next
// template. Health.Value is the truth; the members' HP may differ from it.
//
// The roster holds weak handles; it is pruned of members whose objects are gone before every use,
// so an object destroyed behind the crowd's back can never be touched.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "crowd/characters_inside_container.h"
#include "crowd/color_scheme_name.h"
#include "crowd/health.h"
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"

class CharacterInside;
class CrowdOwner;

class BaseCharactersInsideController : public engine::Behaviour {
public:
    // The roster is a picture of the power: past this many members a gain still grows the power
    // but adds no members (merges bring the count back down), so a huge gain cannot make
    // millions of objects.
    static constexpr size_t kMaxMembers = 2000;
    static constexpr const char* kNoStartCharactersError = " has no characters inside at start!!!";
    static constexpr const char* kMissingOneHpError = "Character inside prefab with 1HP does not exist!!! - ";

    // Authored: the owner on the same object, the holder of the members, the skin.
    CrowdOwner* characterBase = nullptr;
    engine::Transform* holderTransform = nullptr;
    CharactersInsideContainerRef charactersInsideContainer;

    engine::Event<>& OnChangedCharacterAmount() { return onChangedCharacterAmount_; }
    // A group of members has become one bigger member (sound and effects listen).
    engine::Event<>& OnMergedEvent() { return onMerged_; }
    ::Health& Health() { return *health_; }
    const ::Health& Health() const { return *health_; }

    int CharactersCount() const;
    int MaxGroupHP() const;
    int CurrentMainCharacterHP() const { return currentMainCharacterHP_; }
    int MaxMainCharacterHP() const { return maxMainCharacterHP_; }
    // The live members in roster order (index 0 is the main member).
    std::vector<CharacterInside*> Roster() const;

    void ChangeCharactersInsideSkin(CharactersInsideContainerRef newCharactersInsideContainer);
    void ChangeCharactersInsideColor(ColorSchemeName colorSchemeName);
    // The level has ended: every member, and any made later (merges), cheers or stops.
    void PlayLevelEnd(bool cheer);

protected:
    void Awake() override;
    void Start() override;

    virtual engine::Task UpdatePlacement() = 0;
    void UpdateMainCharacterHP();
    // Stable, largest HP first.
    void SortRosterByHP();
    // Drops members whose objects are gone; returns the roster.
    std::vector<engine::Ref<CharacterInside>>& LiveRoster();
    ColorSchemeName OwnerColorName() const;

    std::vector<engine::Ref<CharacterInside>> charactersInside;

private:
    void InitHealth();
    void OnHealthDestroyed();
    void SpawnCharacters(int amount);
    void TryRemoveCharacters(int amount);
    engine::Task MergeAndUpdatePlacement();
    engine::Task ProcessMerging(std::vector<engine::Ref<CharacterInside>> charactersToMerge,
                                engine::TemplateRef nextTemplate, std::function<void()> OnComplete);
    const std::vector<CharacterInsideTemplate>& Templates() const;
    void RemoveFromRoster(const CharacterInside* member);
    CharacterInside* InstantiateMember(const engine::Template& prefab);

    engine::Event<> onChangedCharacterAmount_;
    engine::Event<> onMerged_;
    std::unique_ptr<::Health> health_ = std::make_unique<::Health>(0);
    int currentMainCharacterHP_ = 0;
    int maxMainCharacterHP_ = 0;
    int levelEndPose_ = -1;  // -1 playing, 0 stop, 1 cheer
};
