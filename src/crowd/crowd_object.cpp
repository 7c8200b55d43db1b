/*
 * Assembles the object tree the crowd classes expect under one root: member instances in a holder,
 * a group circle with its collider and ring, and three labels at one point above the root. The
 * circle, labels and ring tint are not handed the controller but search their parents for it, so
 * they must hang below the root that receives it at the end.
 */
#include "crowd/crowd_object.h"

#include <string>

#include "crowd/character_inside.h"
#include "crowd/characters_inside_controller.h"
#include "crowd/crowd_feedback.h"
#include "crowd/group_circle.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/world.h"

CharactersInsideController& BuildCrowdObject(engine::GameObject& root, const CrowdObjectDesc& desc) {
    engine::World& world = root.GetWorld();
    engine::GameObject& holder = world.CreateObject("Holder", &root.GetTransform());
    if (desc.skin) {
        // One member is made per entry, so {1, 1, 5} gives two members of HP 1 and one of HP 5.
        // Without a skin the holder stays empty.
        for (int hp : desc.startMemberHPs) {
            const CharacterInsideTemplate* found = nullptr;
            // The scan runs to the end, so if two templates share an HP the later one is used.
            for (const auto& t : desc.skin->charactersInside)
                if (t.HP() == hp) found = &t;
            if (!found || !found->Prefab()) {
                // A missing template costs only that member; the rest of the crowd is still built.
                engine::Log::Error(root.Name() + ": no member template of HP " + std::to_string(hp));
                continue;
            }
            world.Instantiate(*found->Prefab(), &holder.GetTransform());
        }
    }

    engine::GameObject& circle = world.CreateObject("GroupCircle", &root.GetTransform());
    circle.SetLayer(desc.groupCircleLayer);
    // The circle scales "Ring" to its radius; the drawn ring inside it is sized by its diameter.
    engine::GameObject& ring = world.CreateObject("Ring", &circle.GetTransform());
    engine::GameObject& ringMesh = world.CreateObject("RingMesh", &ring.GetTransform());
    // With a circle radius of 1.7 the mesh ends up at a scale of 3.4.
    ringMesh.GetTransform().SetLocalScale({2, 2, 2});
    ringMesh.AddComponent<engine::MeshRenderer>().mesh = "ring";
    ringMesh.AddComponent<CrowdRingTint>();
    auto& collider = circle.AddComponent<engine::Collider>();
    // Added after the collider and "Ring" exist, so that Awake can find both by itself if it runs
    // before the two links below are set.
    auto& groupCircle = circle.AddComponent<GroupCircle>();
    groupCircle.sphereCollider = &collider;
    groupCircle.rootTransform = &ring.GetTransform();

    engine::GameObject& healthLabel = world.CreateObject("HealthLabel", &root.GetTransform());
    healthLabel.GetTransform().SetLocalPosition({0, 2.2f, 0});
    crowd_labels::StylePower(healthLabel.AddComponent<engine::Label>());
    healthLabel.AddComponent<CrowdHealthLabel>();
    // The gain and the name tag stand at the same point; their looks set the screen offsets.
    engine::GameObject& gainLabel = world.CreateObject("GainLabel", &root.GetTransform());
    gainLabel.GetTransform().SetLocalPosition({0, 2.2f, 0});
    crowd_labels::StyleGain(gainLabel.AddComponent<engine::Label>());
    gainLabel.AddComponent<CrowdGainAnnouncer>();
    engine::GameObject& nameTag = world.CreateObject("NameTag", &root.GetTransform());
    nameTag.GetTransform().SetLocalPosition({0, 2.2f, 0});
    crowd_labels::StyleName(nameTag.AddComponent<engine::Label>());
    nameTag.AddComponent<CrowdNameTag>();

    return root.AddComponent<CharactersInsideController>(desc.owner, &holder.GetTransform(), desc.skin);
}
