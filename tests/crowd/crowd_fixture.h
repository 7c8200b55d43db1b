// Builds character-like objects that carry a crowd, with a small stand-in for the arena's
// character. The arena's CharacterBase implements the same CrowdOwner interface, so it can take the
// stand-in's place without these tests changing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "crowd/character_inside.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/crowd_config.h"
#include "crowd/crowd_object.h"
#include "crowd/crowd_owner.h"
#include "crowd/group_circle.h"
#include "crowd/member_template.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"

namespace crowd_test {

class StandInOwner : public engine::Behaviour, public CrowdOwner {
public:
    ColorSchemeName colorName = ColorSchemeName::Red;
    // Added on top of the members' power in CurrentPower; RealPower does not include it.
    int additionalPower = 0;
    // Counts calls, so a test can tell one destruction request from several.
    int destroyCalls = 0;
    std::string nameTag;

    ColorSchemeName BaseColorSchemeName() const override { return colorName; }
    const ::CharacterColorScheme* CharacterColorScheme() const override {
        // Gives null without a colour container or without a scheme of this name; TestSchemes
        // supplies just Red and Blue.
        const auto* schemes = CrowdColorSchemes();
        return schemes ? schemes->GetColorScheme(colorName) : nullptr;
    }
    int32_t CurrentPower() const override {
        auto* crowd = GetGameObject().GetComponent<CharactersInsideController>();
        // An owner without a controller counts as zero plus the additional power.
        return (crowd ? crowd->RealPower() : 0) + additionalPower;
    }
    void DestroyThis() override {
        ++destroyCalls;
        // The object outlives this call and goes at the end of the frame, as the battle tests
        // observe.
        GetWorld().Destroy(GetGameObject());
    }
    const std::string& NameTag() const override { return nameTag; }
};

// A skin whose templates have these HPs (in this order, unchecked: tests build broken ones too).
inline CharactersInsideContainerRef MakeSkin(const std::vector<int>& hps, SkinName skin = SkinName::Soldier) {
    auto c = std::make_shared<Velmora::CharactersInsideContainer>();
    c->skinName = skin;
    for (int hp : hps) {
        MemberTemplateDesc d;
        d.skin = skin;
        d.hp = hp;
        // The size is read before the push, so the scales run 0.5, 0.6, 0.7 and so on, and later
        // templates look bigger.
        d.scale = 0.5f + 0.1f * static_cast<float>(c->charactersInside.size());
        c->charactersInside.push_back(MakeMemberTemplate(d));
    }
    return c;
}

inline std::shared_ptr<CharacterColorSchemeContainer> TestSchemes() {
    auto s = std::make_shared<CharacterColorSchemeContainer>();
    s->characterColorSchemes.push_back({ColorSchemeName::Red, {"RedMat", {1, 0, 0, 1}}, {1, 0.2f, 0.2f, 1}});
    s->characterColorSchemes.push_back({ColorSchemeName::Blue, {"BlueMat", {0, 0, 1, 1}}, {0.2f, 0.2f, 1, 1}});
    return s;
}

// Handles to one spawned crowd. The raw pointers own nothing and are valid only while the object
// lives.
struct Crowd {
    engine::GameObject* object = nullptr;
    StandInOwner* owner = nullptr;
    CharactersInsideController* controller = nullptr;
    GroupCircle* circle = nullptr;
    // Copied at spawn, so Alive can answer without touching an object that may already be gone.
    engine::ObjectId id{};
    bool Alive() const { return engine::IsAlive(id); }
};

class CrowdFixture : public ::testing::Test {
protected:
    CrowdFixture() {
        // A fixed seed gives each test the same random sequence, whatever ran before it.
        engine::Rng().Seed(1234);
        auto config = std::make_shared<CrowdConfig>();
        config->groupCircleSettings.powerAndRadiuses = {{0, 2.0f}, {100, 4.0f}};
        config->characterColorSchemeContainer = TestSchemes();
        config_ = config;
        // The config is global and must be in place before a crowd is spawned. Tests that need
        // other settings install a changed copy.
        SetCrowdConfig(config_);
    }
    // The body runs before the members are destroyed, so the global config is already cleared when
    // world_ goes down.
    ~CrowdFixture() override { SetCrowdConfig(nullptr); }

    // A crowd whose starting members have these HPs; its real power is their sum.
    Crowd Spawn(const std::string& name, CharactersInsideContainerRef skin, std::vector<int> startHPs,
                engine::Vector3 position = {}, ColorSchemeName color = ColorSchemeName::Red) {
        // The builder captures Spawn's parameters by reference, which holds because the template
        // is a local and is instantiated before Spawn returns.
        engine::Template t(name, [&](engine::GameObject& root) {
            auto& owner = root.AddComponent<StandInOwner>();
            // The colour is set before the crowd is built on the same root.
            owner.colorName = color;
            CrowdObjectDesc desc;
            desc.skin = skin;
            desc.startMemberHPs = startHPs;
            BuildCrowdObject(root, desc);
        });
        engine::GameObject& o = world_.Instantiate(t, position, engine::Quaternion::Identity());
        Crowd c;
        c.object = &o;
        c.owner = o.GetComponent<StandInOwner>();
        c.controller = o.GetComponent<CharactersInsideController>();
        c.circle = o.GetComponentInChildren<GroupCircle>();
        c.id = o.Id();
        return c;
    }

    // Steps until no crowd task of these crowds runs any more (or the frame limit).
    void Settle(int maxFrames = 600) {
        // Counts the tasks of the whole world, so another crowd that is still busy keeps this
        // waiting. Reaching the limit is not reported; the caller's own checks have to notice it.
        for (int i = 0; i < maxFrames && world_.RunningTaskCount() > 0; ++i) driver_.Frames(1);
    }

    static std::vector<int> HPs(const CharactersInsideController& c) {
        std::vector<int> out;
        // Follows roster order, so expected lists have to be written in that order and not sorted.
        for (auto* m : c.Roster()) out.push_back(m->HP());
        return out;
    }

    // Must stay declared above driver_, whose initialiser takes a reference to it: members are
    // built in order of declaration and destroyed in reverse.
    engine::World world_;
    engine::FixedStepDriver driver_{world_};
    std::shared_ptr<const CrowdConfig> config_;
};

}  // namespace crowd_test
